// The player's guide as installed and shown: the page manual/players-guide.html with the
// setup check's findings written in where it says "<!-- findings -->", each from the one
// table (decal/setup_findings.h): its heading, an example of what the check says, and
// what it means.
#pragma once

#include <string>

inline constexpr const char* kFindingsMarker = "<!-- findings -->";

// The findings section: one part per finding, headed by an anchor of the finding's name.
std::string FindingsHtml();

// The page with the marker replaced; std::invalid_argument when it holds no marker.
std::string PlayersGuideHtml(const std::string& page);

// Text for HTML: &, <, > and " escaped, and `quoted` parts set as code.
std::string GuideText(const std::string& text);
