/*
 * Shows the guide from the program's resources in a text browser that fills the window at any
 * size.
 */
#include "app/guide_window.h"

#include <QTextBrowser>
#include <QUrl>

TGuideform* Guideform = nullptr;

TGuideform::TGuideform() {
  Guideform = this;
  SetCaption("Vexilo - Player's guide");
  SetOuterSize(648, 560, false);
  SetScreenCenter(true);
  Page = new QTextBrowser(Client());
  Page->setOpenExternalLinks(false);
  Page->setSource(QUrl(QString::fromUtf8(kGuideResource)));
  SetSizeable([this](int w, int h) { Page->setGeometry(0, 0, w, h); });
}

// The page must define an anchor named "top", which stands in for an empty name.
void TGuideform::ShowAt(const std::string& anchor) {
  Show();
  if (anchor.empty())
    Page->scrollToAnchor(QStringLiteral("top"));
  else
    Page->scrollToAnchor(QString::fromStdString(anchor));
}
