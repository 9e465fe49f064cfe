// The player's guide (F1) and the setup check window: the guide opens from the key and
// the menu, every link in it leads somewhere, it explains every finding in the words the
// check uses; the check window lists each game's findings and leads to their
// explanations.
#include <QAction>
#include <QApplication>
#include <QFile>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextDocument>

#include <set>

#include "app/guide_window.h"
#include "app/setup_window.h"
#include "app/main_window.h"
#include "app/game_locator_window.h"
#include "decal/make_wad.h"
#include "decal/setup_findings.h"
#include "platform/ui/filectrls.h"
#include "tests/gui/gui_support.h"
#include "tests/support/decal_wad_builder.h"

namespace {

// Every anchor name and every link of a rich-text document.
struct Anchors {
  // A set, so a test can ask count() for a name and get 0 or 1, however many fragments carry it.
  std::set<QString> names;
  // Kept in document order with repeats, so links[0] is the first link a reader meets.
  std::vector<QString> links;
};

// Walks the blocks, then the fragments of each block, and reads the character format of each
// fragment. A link whose text is split into several formats, say partly set as code, is pushed
// once for each piece, so links counts fragments rather than distinct links.
Anchors AnchorsOf(const QTextDocument& document) {
  Anchors anchors;
  for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
    for (auto it = block.begin(); !it.atEnd(); ++it) {
      const QTextCharFormat format = it.fragment().charFormat();
      for (const QString& name : format.anchorNames()) anchors.names.insert(name);
      // A place that is only named is an anchor to Qt too, but has no address; without the second
      // test it would be listed as an empty link.
      if (format.isAnchor() && !format.anchorHref().isEmpty())
        anchors.links.push_back(format.anchorHref());
    }
  }
  return anchors;
}

// The text of a document as shown, on one line.
std::string PlainText(const QTextDocument& document) {
  // simplified() turns line ends and runs of spaces into single spaces, so a sentence can be
  // searched for wherever the page breaks it.
  return document.toPlainText().simplified().toStdString();
}

// A finding's text as the page shows it: backquotes set as code, not shown.
std::string Shown(const std::string& text) {
  // "type `cl_allowupload 1` in" becomes "type cl_allowupload 1 in". The spaces are then evened
  // out as in PlainText, since the two results are compared as substrings.
  std::string shown;
  for (char c : text)
    if (c != '`') shown += c;
  return QString::fromStdString(shown).simplified().toStdString();
}

using Guide = ProgramWindows;

TEST_F(Guide, F1OpensItAndEveryLinkInItResolves) {
  ShowMainWindow();
  // Qt matches the shortcuts of the active window only, so the main window is made active before
  // the key is sent.
  QApplication::setActiveWindow(Mainform->Window());
  EXPECT_FALSE(Guideform->Visible());
  QTest::keyClick(Mainform->Window(), Qt::Key_F1);
  ASSERT_TRUE(Guideform->Visible());

  const QTextDocument& page = *Guideform->Page->document();
  EXPECT_EQ(Guideform->Page->source(), QUrl(QString::fromUtf8(kGuideResource)));
  EXPECT_TRUE(PlainText(page).starts_with("Vexilo: the player's guide"));
  const Anchors anchors = AnchorsOf(page);
  // Keeps the loop below from passing on a page with few links or none.
  ASSERT_GE(anchors.links.size(), 12u);
  for (const QString& link : anchors.links) {
    SCOPED_TRACE(link.toStdString());
    // A bare "#restore" resolves to the page's own address plus that fragment, so links within the
    // page meet the same checks as links to other pages.
    const QUrl url = Guideform->Page->source().resolved(QUrl(link));
    ASSERT_EQ(url.scheme(), QStringLiteral("qrc")) << "no link leaves the program";
    // A qrc address and a resource file name differ only in the prefix: the path "/x" of the
    // address is the file ":/x".
    EXPECT_TRUE(QFile::exists(":" + url.path())) << "the page it names";
    // Sections are looked up among the anchors of this page, so a link with a fragment passes only
    // if this page has an anchor of that name.
    if (url.hasFragment()) {
      EXPECT_EQ(anchors.names.count(url.fragment()), 1u) << "its section";
    }
  }
  // Following a link moves to its section.
  Guideform->Page->verticalScrollBar()->setValue(0);
  // The bar was put at 0 first, so a value above 0 can only come from following the fragment.
  Guideform->Page->setSource(QUrl(QString::fromUtf8(kGuideResource) + QStringLiteral("#restore")));
  EXPECT_GT(Guideform->Page->verticalScrollBar()->value(), 0);
}

// The expected words come from the table the check itself uses, so a finding added or reworded
// there fails here until the guide has its anchor, its text with the entry's example filled in,
// and its meaning.
TEST_F(Guide, ExplainsEveryFindingInTheChecksOwnWords) {
  Mainform->Guide1->trigger();
  const QTextDocument& page = *Guideform->Page->document();
  const std::string text = PlainText(page);
  const Anchors anchors = AnchorsOf(page);
  for (const FindingEntry& entry : SetupFindingTable()) {
    SCOPED_TRACE(entry.anchor);
    EXPECT_EQ(anchors.names.count(QString::fromUtf8(entry.anchor)), 1u);
    EXPECT_NE(text.find(Shown(FindingText(entry.id, entry.example))), std::string::npos);
    EXPECT_NE(text.find(Shown(entry.meaning)), std::string::npos);
  }
}

// A game folder with two games: cstrike has a title and a logo, dod has an empty liblist.gam and
// no logo, which gives the report one full entry and one that falls back on the folder's name.
class SetupWindow : public ProgramWindows {
 protected:
  void SetUp() override {
    ProgramWindows::SetUp();
    MakeFolder("Half Life");
    WriteFileBytes(HostC("Half Life\\hl_linux"), {});
    MakeFolder("Half Life\\cstrike");
    MakeFolder("Half Life\\dod");
    const std::string title = "game \"Counter-Strike\"\n";
    WriteFileBytes(HostC("Half Life\\cstrike\\liblist.gam"),
                   std::vector<uint8_t>(title.begin(), title.end()));
    WriteFileBytes(HostC("Half Life\\dod\\liblist.gam"), {});
    const std::string logo = BuildDecalWad(96, 128);
    WriteFileBytes(HostC("Half Life\\cstrike\\tempdecal.wad"),
                   std::vector<uint8_t>(logo.begin(), logo.end()));
    // The check looks for running programs in a folder of the test drive, so what runs on the
    // machine cannot change the report.
    Setupform->processTable = driveC_ + "/proc";
  }
  // Goes through the locator window as a player would. A failed ASSERT leaves only this helper,
  // and the calling test carries on.
  void Locate() {
    Mainform->locatebutton->click();
    ASSERT_TRUE(Locateform->DirectoryListBox1->SetDirectory("c:\\Half Life"));
    Locateform->Button1->click();
  }
  std::string Report() const { return PlainText(*Setupform->Report->document()); }
};

TEST_F(SetupWindow, ListsEachGamesFindingsWithALinkToTheirMeaning) {
  Mainform->SetupCheck1->trigger();
  ASSERT_TRUE(Setupform->Visible());
  // No game is located yet, so the whole report is the request to locate one.
  EXPECT_EQ(Report(), SLocateGameFirst);

  Locate();
  const std::string config = "cl_allowupload 0\n";
  WriteFileBytes(HostC("Half Life\\cstrike\\config.cfg"), std::vector<uint8_t>(config.begin(), config.end()));
  MakeFolder("proc\\31");
  // The form Linux gives a process's command line: each argument ends in a zero byte. This one
  // reads hl_linux -game cstrike, under process number 31.
  WriteFileBytes(driveC_ + "/proc/31/cmdline",
                 {'h', 'l', '_', 'l', 'i', 'n', 'u', 'x', 0, '-', 'g', 'a', 'm', 'e', 0, 'c', 's',
                  't', 'r', 'i', 'k', 'e', 0});
  Mainform->SetupCheck1->trigger();
  const std::string report = Report();
  EXPECT_NE(report.find("Counter-Strike (cstrike): ok colour 96 x 128, writable"), std::string::npos)
      << report;
  EXPECT_NE(report.find("dod (dod): none"), std::string::npos) << "no title: the folder's name";
  EXPECT_NE(report.find("Stop: " + Shown(FindingText(
                                       SetupFinding::UploadOff,
                                       {.fix = "type `cl_allowupload 1` in the game's console, "
                                               "then reconnect"}))),
            std::string::npos)
      << report;
  EXPECT_NE(report.find("Note: " + Shown(FindingText(SetupFinding::GameRunning, {}))), std::string::npos)
      << report;
  EXPECT_NE(report.find("Note: " + Shown(FindingText(SetupFinding::Writable,
                                                     {.logo = "cstrike/tempdecal.wad"}))),
            std::string::npos);
  // One finding that stops the logo is enough to decide the opening line, although the logo itself
  // was found in order.
  EXPECT_TRUE(report.starts_with("Something stops others from seeing your logo")) << report;

  // "What this means" opens the guide at the finding's explanation.
  const Anchors anchors = AnchorsOf(*Setupform->Report->document());
  ASSERT_FALSE(anchors.links.empty());
  // The first link belongs to the finding that stops the logo, ahead of those of the notes.
  EXPECT_EQ(anchors.links[0], "guide:upload-off");
  // The signal is sent by hand in place of a mouse click on the link.
  emit Setupform->Report->anchorClicked(QUrl(anchors.links[0]));
  EXPECT_TRUE(Guideform->Visible());

  // Put right, and checked again.
  WriteFileBytes(HostC("Half Life\\cstrike\\config.cfg"), {'\n'});
  // The window stays open and its button runs the check again. The file no longer sets
  // cl_allowupload, so the report opens with a different finding.
  Setupform->Button1->click();
  EXPECT_TRUE(Report().starts_with(Shown(FindingText(SetupFinding::ServerDecides, {}))))
      << Report();
}

}  // namespace
