/*
 * Builds the report of a setup check as one HTML page and shows it in a text browser. Check
 * remembers the folder and edition, lists the games, runs CheckSetup and passes the outcome to
 * CheckHtml. Links in the page have the scheme "guide" and an anchor as their path; a click on one
 * goes to Guideform, which must exist by then. The first button repeats the check with the
 * remembered values.
 */
#include "app/setup_window.h"

#include <QPushButton>
#include <QRegularExpression>
#include <QTextBrowser>
#include <QUrl>

#include "app/guide_window.h"
#include "decal/make_wad.h"
#include "decal/setup_check.h"
#include "platform/ui/application.h"

TSetupform* Setupform = nullptr;

namespace {

// Text for the page: escaped, and `quoted` parts (what to type) set as code.
QString Html(const std::string& text) {
  // Escaping comes first; done after the replacement, it would turn the code tags into visible
  // text.
  QString html = QString::fromStdString(text).toHtmlEscaped();
  html.replace(QRegularExpression(QStringLiteral("`([^`]*)`")), QStringLiteral("<code>\\1</code>"));
  return html;
}

QString FindingItem(const Finding& finding) {
  const bool stop = finding.severity == FindingSeverity::Stop;
  // All four values go into one arg call, which replaces in a single pass, so a "%1" inside a
  // finding's text stays as it is.
  return QStringLiteral("<li><b style=\"color:%1\">%2:</b> %3 <a href=\"guide:%4\">What this "
                        "means</a></li>")
      .arg(stop ? QStringLiteral("#b00000") : QStringLiteral("#505050"),
           stop ? QStringLiteral("Stop") : QStringLiteral("Note"), Html(finding.text),
           QString::fromUtf8(FindingEntryOf(finding.id).anchor));
}

QString CheckHtml(const SetupCheck& check) {
  QString page = QStringLiteral("<h3>%1 in %2</h3><p>%3 edition: every game reads %4.</p>")
                     .arg(Html(InstallKindName(check.kind)), Html(check.installFolder),
                          Html(EditionName(check.edition)), Html(DecalWadName(check.edition)));
  if (check.games.empty()) page += QStringLiteral("<p>No game folder here holds a liblist.gam.</p>");
  for (const GameSetup& game : check.games) {
    page += QStringLiteral("<p><b>%1</b> (%2): %3</p>")
                .arg(Html(game.game.Shown()), Html(game.game.folder),
                     Html(DescribeLogoFileState(game.logo)));
    if (game.findings.empty()) continue;
    page += QStringLiteral("<ul>");
    for (const Finding& finding : game.findings) page += FindingItem(finding);
    page += QStringLiteral("</ul>");
  }
  // The summary is chosen last but stands first on the page. A stop outranks a missing logo file;
  // with neither, the page still says what the ServerDecides finding explains.
  QString summary;
  if (check.Stops())
    summary = QStringLiteral("<p><b style=\"color:#b00000\">Something stops others from seeing "
                             "your logo:</b> see the lines marked Stop.</p>");
  else if (!check.AnyLogo())
    summary = QStringLiteral("<p><b>No game here has a logo file yet.</b></p>");
  else
    summary = QStringLiteral("<p>%1 <a href=\"guide:%2\">What this means</a></p>")
                  .arg(Html(FindingText(SetupFinding::ServerDecides, {})),
                       QString::fromUtf8(FindingEntryOf(SetupFinding::ServerDecides).anchor));
  return summary + page;
}

}  // namespace

TSetupform::TSetupform() {
  Setupform = this;
  SetCaption("Check my logo setup");
  SetOuterSize(568, 460, false);
  SetScreenCenter(true);
  QWidget* client = Client();
  Report = new QTextBrowser(client);
  // Without this the browser would try to load a "guide:" link as a document of its own; the click
  // still arrives through anchorClicked.
  Report->setOpenLinks(false);
  Button1 = new QPushButton(QStringLiteral("Check &again"), client);
  Button2 = new QPushButton(QStringLiteral("&Close"), client);
  // For w = 568 and h = 460 the report ends at 423 and the buttons span 429 to 454, at 352 and 460
  // from the left.
  SetSizeable([this](int w, int h) {
    Report->setGeometry(0, 0, w, h - 37);
    Button1->setGeometry(w - 8 - 2 * 100 - 8, h - 31, 100, 25);
    Button2->setGeometry(w - 8 - 100, h - 31, 100, 25);
  });
  QWidget* window = Window();
  Connect(Button1, &QPushButton::clicked, window, [this] { Button1Click(); });
  Connect(Button2, &QPushButton::clicked, window, [this] { Close(); });
  // A finding's "What this means" opens the guide at its explanation.
  QObject::connect(Report, &QTextBrowser::anchorClicked, window, [](const QUrl& link) {
    Guard([&link] {
      // "guide:" is followed by no slashes, so the anchor is the link's whole path. Links of
      // another scheme do nothing.
      if (link.scheme() == QStringLiteral("guide")) Guideform->ShowAt(link.path().toStdString());
    });
  });
}

void TSetupform::Check(const std::string& installFolder, GameEdition edition) {
  // Kept before the test for an empty folder, so that a repeated check gives the same message.
  installFolder_ = installFolder;
  edition_ = edition;
  if (installFolder.empty()) {
    Report->setHtml(QStringLiteral("<p>%1</p>").arg(Html(SLocateGameFirst)));
    return;
  }
  SetupCheckRequest request;
  request.installFolder = installFolder;
  request.edition = edition;
  request.games = ListGames(installFolder);
  request.onlyGamesWithLogo = true;
  request.processTable = processTable;
  Report->setHtml(CheckHtml(CheckSetup(request)));
}

// Check receives a reference to installFolder_ and assigns it to itself, which std::string allows.
void TSetupform::Button1Click() { Check(installFolder_, edition_); }
