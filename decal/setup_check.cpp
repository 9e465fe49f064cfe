/*
 * Gathers, game by game, what could keep the player's logo from being seen, and turns it into
 * lines of text. CheckSetup makes one GameSetup for each requested game, has findings appended to
 * it through a GameFindings, then sorts them so that the stopping ones lead. SetupReportLines runs
 * that check after a build, without reading the logo state; FindingLines formats a game that was
 * checked already. Wording and severity come from the findings table, so the code here picks only
 * ids and values.
 */
#include "decal/setup_check.h"

#include <algorithm>
#include <cmath>

#include "decal/player_settings.h"
#include "platform/dospath.h"

namespace {

std::string NumberText(double value) {
  // The size limit keeps the cast within the range of long long. 20.0 gives "20"; 0.5 goes on to
  // %g and gives "0.5", as do infinities and NaN, which must not be cast.
  if (std::isfinite(value) && value == std::floor(value) && std::fabs(value) < 1e15)
    return std::to_string(static_cast<long long>(value));
  char text[32];
  std::snprintf(text, sizeof text, "%g", value);
  return text;
}

// Writes straight into the GameSetup it was given, so that object must outlive it and must not be
// moved from before the last Add.
class GameFindings {
 public:
  explicit GameFindings(GameSetup& setup) : setup_(setup) {}
  void Add(SetupFinding id, const FindingValues& values = {}) {
    setup_.findings.push_back({id, FindingEntryOf(id).severity, FindingText(id, values)});
  }

 private:
  GameSetup& setup_;
};

void AddLogoFindings(const LogoFileState& logo, GameEdition edition, GameFindings& findings) {
  if (!logo.present) findings.Add(SetupFinding::NoLogo, {.logo = logo.label});
  else if (!logo.check.ok)
    findings.Add(SetupFinding::BrokenLogo, {.logo = logo.label, .reason = logo.check.brokenRule});
  // This finding and the next don't depend on the logo's own state, so they come before the return
  // that ends the checks for a missing or broken logo.
  for (const std::string& hiding : logo.hidingFiles)
    findings.Add(SetupFinding::HiddenBy, {.logo = logo.label, .file = hiding});
  if (!logo.remapped.empty())
    findings.Add(SetupFinding::ReplacedByXash, {.logo = logo.label, .file = logo.remapped});
  if (!logo.present || !logo.check.ok) return;
  if (edition == GameEdition::Steam && !logo.readOnly)
    findings.Add(SetupFinding::Writable, {.logo = logo.label});
  if (logo.check.width > kServerFriendlySide || logo.check.height > kServerFriendlySide)
    findings.Add(SetupFinding::LargeSide, {.size = std::to_string(logo.check.width) + " x " +
                                                   std::to_string(logo.check.height)});
}

void AddSettingsFindings(const PlayerSettings& settings, GameFindings& findings) {
  // A setting that Find doesn't return gives no finding; one that it does return counts as off
  // only at exactly 0.
  if (const auto upload = settings.Find(kAllowUpload); upload && upload->value == 0)
    findings.Add(SetupFinding::UploadOff, {.fix = SettingFix(kAllowUpload, "1", upload->file, NumberText(upload->value))});
  if (const auto download = settings.Find(kAllowDownload); download && download->value == 0)
    findings.Add(SetupFinding::DownloadOff,
                 {.fix = SettingFix(kAllowDownload, "1", download->file, NumberText(download->value))});
  // The limit itself passes: 99 is reported, 100 is not.
  if (const auto decals = settings.Find(kDecalCount); decals && decals->value < kFewDecals)
    findings.Add(SetupFinding::FewDecals, {.fix = SettingFix(kDecalCount, kEnoughDecals, decals->file,
                                                              NumberText(decals->value)),
                                           .value = NumberText(decals->value)});
  for (const UnreadConfig& unread : settings.unread)
    findings.Add(SetupFinding::ConfigUnreadable, {.file = unread.file, .reason = unread.reason});
}

bool HasStop(const std::vector<Finding>& findings) {
  return std::any_of(findings.begin(), findings.end(), [](const Finding& finding) {
    return finding.severity == FindingSeverity::Stop;
  });
}

}  // namespace

bool GameSetup::Stops() const { return HasStop(findings); }

bool SetupCheck::Stops() const {
  return std::any_of(games.begin(), games.end(), [](const GameSetup& game) { return game.Stops(); });
}

bool SetupCheck::AnyLogo() const {
  return std::any_of(games.begin(), games.end(),
                     [](const GameSetup& game) { return game.logo.present; });
}

SetupCheck CheckSetup(const SetupCheckRequest& request) {
  SetupCheck check;
  check.installFolder = request.installFolder;
  // A folder of no recognised kind is checked as Half-Life instead of ending the check.
  check.kind = InstallKindOf(request.installFolder).value_or(InstallKind::HalfLife);
  check.edition = request.edition;
  const std::vector<RunningGame> running = FindRunningGames(request.processTable);
  for (const ListedGame& game : request.games) {
    GameSetup setup{game, {}, {}};
    GameFindings findings(setup);
    if (request.scope == SetupScope::OnDemand) {
      setup.logo = ReadLogoFileState(request.installFolder, game.folder, request.edition);
      // The game stays in the result without findings, so its Stops() is false; its settings and
      // running state are not looked at.
      if (request.onlyGamesWithLogo && !setup.logo.present) {
        check.games.push_back(std::move(setup));
        continue;
      }
      AddLogoFindings(setup.logo, request.edition, findings);
    }
    AddSettingsFindings(ReadPlayerSettings(request.installFolder + "/" + game.folder), findings);
    // The kind must match as well as the folder name, so a running game of another kind of install
    // doesn't count.
    const bool runs = std::any_of(running.begin(), running.end(), [&](const RunningGame& r) {
      return r.kind == check.kind && SameText(r.game, game.folder);
    });
    if (runs) findings.Add(SetupFinding::GameRunning);
    if (check.kind == InstallKind::SvenCoop) findings.Add(SetupFinding::SvenSprays);
    // What stops others from seeing the logo comes first.
    std::stable_sort(setup.findings.begin(), setup.findings.end(),
                     [](const Finding& a, const Finding& b) {
                       // Two findings of equal rank compare false both ways, so the stable sort
                       // keeps their order: Writable, UploadOff, DownloadOff becomes UploadOff,
                       // Writable, DownloadOff.
                       return a.severity == FindingSeverity::Stop &&
                              b.severity != FindingSeverity::Stop;
                     });
    check.games.push_back(std::move(setup));
  }
  return check;
}

std::vector<std::string> SetupReportLines(const std::string& gameDir, const DecalBoxes& boxes,
                                          const std::string& processTable) {
  SetupCheckRequest request;
  request.installFolder = DosToHostPath(gameDir);
  // "/games/hl//" becomes "/games/hl"; a lone "/" stays, because the size test stops there.
  while (request.installFolder.size() > 1 && request.installFolder.back() == '/')
    request.installFolder.pop_back();
  request.edition = boxes.edition;
  request.scope = SetupScope::AfterBuild;
  request.processTable = processTable;
  for (const DecalDestination& destination : DecalDestinations(gameDir, boxes))
    if (!destination.mod.empty()) request.games.push_back({destination.mod, ""});
  std::vector<std::string> lines;
  // Returns before CheckSetup, so the process table is not looked at when there is no mod folder
  // to report on.
  if (request.games.empty()) return lines;
  for (const GameSetup& game : CheckSetup(request).games)
    for (const Finding& finding : game.findings)
      lines.push_back(std::string(finding.severity == FindingSeverity::Stop ? "warning: " : "note: ") +
                      game.game.folder + ": " + finding.text);
  return lines;
}

std::vector<std::string> FindingLines(const GameSetup& game) {
  std::vector<std::string> lines;
  for (const Finding& finding : game.findings)
    lines.push_back(std::string(SeverityWord(finding.severity)) + ": " + finding.text);
  return lines;
}
