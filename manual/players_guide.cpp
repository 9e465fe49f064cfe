/*
 * Builds the guide in one pass over a ready HTML page: the text before the marker, the generated
 * findings, then the text after it. FindingsHtml turns each row of the setup check's table into a
 * heading and two paragraphs, passing the row's prose through GuideText so that it cannot break
 * the markup.
 */
#include "manual/players_guide.h"

#include <stdexcept>

#include "decal/setup_findings.h"

std::string GuideText(const std::string& text) {
  std::string out;
  bool code = false;
  for (char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      case '`':
        out += code ? "</code>" : "<code>";
        code = !code;
        break;
      default: out += c;
    }
  }
  // A backtick without a partner would leave the code element open over the rest of the page.
  if (code) out += "</code>";
  return out;
}

std::string FindingsHtml() {
  std::string html;
  for (const FindingEntry& entry : SetupFindingTable()) {
    const bool stop = entry.severity == FindingSeverity::Stop;
    html += "<h3><a name=\"" + std::string(entry.anchor) + "\"></a>" + GuideText(entry.heading) +
            "</h3>\n";
    html += std::string("<p><b>") + (stop ? "Stop" : "Note") + "</b>: " +
            GuideText(FindingText(entry.id, entry.example)) + "</p>\n";
    html += "<p>" + GuideText(entry.meaning) + "</p>\n";
  }
  return html;
}

std::string PlayersGuideHtml(const std::string& page) {
  // Only the first marker is replaced; a second one would stay in the page.
  const size_t at = page.find(kFindingsMarker);
  if (at == std::string::npos)
    throw std::invalid_argument("the guide's page holds no place for the findings");
  return page.substr(0, at) + FindingsHtml() + page.substr(at + std::string(kFindingsMarker).size());
}
