// The player's guide: a page of rich text in a window of its own (Help > "Player's
// guide", F1), from the program's resources. The page's links lead to its own sections.
#pragma once

#include <string>

#include "platform/ui/form.h"

class QTextBrowser;

// The guide's place among the program's resources.
inline constexpr const char* kGuideResource = "qrc:/guide/players-guide.html";

class TGuideform : public TForm {
 public:
  TGuideform();

  QTextBrowser* Page;

  // Shows the guide at one of its sections ("upload-off"); the top for an empty name.
  void ShowAt(const std::string& anchor);
};

extern TGuideform* Guideform;
