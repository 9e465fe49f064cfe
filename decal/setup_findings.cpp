/*
 * Holds the wording and severity of the setup findings and fills in the details of a particular
 * case. FindingEntryOf looks a row up by id, and FindingText puts the caller's values into that
 * row's text. Advice about a setting takes two passes: SettingFix first fills one of the two fix
 * templates, and the caller then hands the result to FindingText as the {fix} value. Both passes
 * go through Filled, which replaces named places in braces.
 */
#include "decal/setup_findings.h"

#include <stdexcept>
#include <utility>

namespace {

constexpr const char* kConsoleFix = "type `{setting} {value}` in the game's console, then reconnect";
// Names the old value too, so that the player can find the line: "change `r_decals 20` in
// autoexec.cfg to `r_decals 300`, then restart the game".
constexpr const char* kOwnFileFix = "change `{setting} {old}` in {file} to `{setting} {value}`, "
                                    "then restart the game";

// The template with each "{name}" of places replaced by its value, in one pass, so that
// a value holding braces stays as it is.
std::string Filled(const std::string& text,
                   const std::vector<std::pair<std::string, std::string>>& places) {
  std::string out;
  // Only the template is scanned, never the output. With file "{logo}" and logo "a.wad", "{file}
  // before {logo}" gives "{logo} before a.wad".
  for (size_t i = 0; i < text.size(); ++i) {
    bool filled = false;
    for (const auto& [name, value] : places) {
      // The 2 counts the braces. Near the end of the text compare takes just the characters that
      // are left, so a cut-off place such as "{log" doesn't match and nothing is read past the
      // end.
      if (text.compare(i, name.size() + 2, "{" + name + "}") == 0) {
        out += value;
        // Moves to the closing brace, and the loop's own ++i steps over it: for "{logo}" at 0, i
        // becomes 5 here and 6 on the next round.
        i += name.size() + 1;
        filled = true;
        break;
      }
    }
    // A place whose name is not in the list is copied character by character, braces included, so
    // a misspelt name shows up in the finished text. A known name with an empty value vanishes
    // without a trace.
    if (!filled) out += text[i];
  }
  return out;
}

}  // namespace

// A new finding needs an enumerator, a row here and code that adds it. Lookup goes by id, so row
// order doesn't affect it, but CheckSetup adds findings in the order of its own calls, which must
// be kept in step with the rows. A row's text may use only the names that FindingText fills.
const std::vector<FindingEntry>& SetupFindingTable() {
  // Built once, on the first call, and never changed afterwards, so references to its rows stay
  // valid. The severity column has wide effect: it decides the sorting in CheckSetup, the result
  // of Stops() and the word before each line. The example initialisers must name their members in
  // the order FindingValues declares them; members left out are empty.
  static const std::vector<FindingEntry> table = {
      {SetupFinding::NoLogo, FindingSeverity::Stop, "no-logo", "No logo file",
       "There is no {logo} yet: make a logo with Vexilo and tick this game.",
       "The game sends the logo file of the game folder it runs, and each game has its own. "
       "Without one, others see no logo of yours.",
       {.logo = "dod/tempdecal.wad"}},
      {SetupFinding::BrokenLogo, FindingSeverity::Stop, "broken-logo", "A logo file the game refuses",
       "{logo} breaks a rule of the game ({reason}), so nobody sees it: make it again with Vexilo.",
       "The game and every server check a logo file before they use it: 1,024 to 20,480 bytes, "
       "one picture of at most 256 pixels a side, a palette of at most 256 colours. A server "
       "replaces a file that breaks a rule with the default logo for everyone. Files made by "
       "Vexilo keep every rule; a file made by another tool or changed by hand may not.",
       {.logo = "cstrike/tempdecal.wad", .reason = "it holds 2 lumps, not 1"}},
      {SetupFinding::HiddenBy, FindingSeverity::Stop, "hidden-by", "A copy in another folder hides it",
       "The game reads {file} before {logo}, so it will not show the new logo; remove or rename "
       "that file.",
       "Before a game's own folder, the Steam edition looks into its extra folders: "
       "<game>_addon, <game>_hd, <game>_lv and <game>_<language> (such as cstrike_german). A "
       "logo file in one of them is the one the game uses.",
       {.logo = "cstrike/tempdecal.wad", .file = "cstrike_german/tempdecal.wad"}},
      {SetupFinding::ReplacedByXash, FindingSeverity::Stop, "replaced-by-xash",
       "Xash3D rebuilds the logo",
       "Xash3D rebuilds {logo} from {file}, replacing the new logo; remove or rename that file "
       "if you play with Xash3D.",
       "Xash3D FWGS, an open engine that runs these games on Linux and phones, makes the logo "
       "file anew from logos/remapped.bmp or logos/remapped.png in the game's folder whenever "
       "such a file exists. The game itself never reads those files.",
       {.logo = "valve/tempdecal.wad", .file = "valve/logos/remapped.png"}},
      {SetupFinding::Writable, FindingSeverity::Note, "writable", "The options page can replace it",
       "{logo} can be rewritten: the game's multiplayer options replace it when you press OK or "
       "Apply there. Make it again with Vexilo, which keeps it read-only.",
       "The game's options page writes its own logo file each time you press OK or Apply on the "
       "multiplayer page, but leaves a read-only file alone. Vexilo makes every logo file it "
       "writes read-only; the next build of Vexilo replaces it all the same.",
       {.logo = "cstrike/tempdecal.wad"}},
      {SetupFinding::LargeSide, FindingSeverity::Note, "large-side", "Sides over 64 pixels",
       "The logo is {size}: only a server setting of one server program, off by default, "
       "refuses logos with a side over 64.",
       "Every server takes logos of up to 256 pixels a side. One server program has a setting "
       "that refuses larger than 64 x 64; it is off unless the server's admin turns it on.",
       {.size = "96 x 128"}},
      {SetupFinding::UploadOff, FindingSeverity::Stop, "upload-off", "Your logo is not uploaded",
       "Your settings don't upload your logo: {fix}.",
       "Your logo reaches others only when your game uploads it to the server, which "
       "cl_allowupload 1 allows. The game saves what you type in its console in config.cfg; "
       "userconfig.cfg and autoexec.cfg are your own files, run after it at every start, so a "
       "value there wins and must be changed there.",
       {.fix = "type `cl_allowupload 1` in the game's console, then reconnect"}},
      {SetupFinding::DownloadOff, FindingSeverity::Note, "download-off", "You see nobody's logo",
       "Your settings don't download other players' logos, so you see nobody's (others still "
       "see yours): {fix}.",
       "cl_allowdownload 0 keeps the game from downloading anything from servers, other "
       "players' logos too. It does not stop your own logo: that is cl_allowupload.",
       {.fix = "type `cl_allowdownload 1` in the game's console, then reconnect"}},
      {SetupFinding::FewDecals, FindingSeverity::Note, "few-decals", "Few decals",
       "Your r_decals is {value}, so logos and other marks soon vanish from the walls: {fix}.",
       "Logos are decals, like bullet holes: r_decals is how many your game keeps on the walls "
       "(a server's mp_decals likewise). With few, a logo goes as soon as some shots are fired.",
       {.fix = "type `r_decals 300` in the game's console, then reconnect", .value = "20"}},
      {SetupFinding::ConfigUnreadable, FindingSeverity::Note, "config-unreadable",
       "A settings file that cannot be read",
       "Vexilo could not read {file} ({reason}), so the check does not know the settings in it.",
       "The check reads config.cfg, userconfig.cfg and autoexec.cfg of each game's folder. A "
       "file it cannot read (no permission, a folder in its place, larger than 1 MiB) is named, "
       "and the check goes on without it.",
       {.file = "autoexec.cfg", .reason = "Permission denied"}},
      {SetupFinding::GameRunning, FindingSeverity::Note, "game-running", "The game is running",
       "The game is running: it reads the logo when it connects to a server, so reconnect (type "
       "`retry` in the console) or restart it to use the new logo.",
       "The game reads the logo file when it connects to a server. A logo made while you play "
       "takes effect after you reconnect or restart the game.",
       {}},
      {SetupFinding::SvenSprays, FindingSeverity::Note, "sven-sprays", "Sven Co-op's spray option",
       "Sven Co-op shows players' logos only with Options > Multiplayer > Advanced > \"Custom "
       "player sprays\" turned on: turn it on to see any.",
       "Sven Co-op reads tempdecal.wad in its svencoop folder by the same rules as the other "
       "games, and has an option of its own that shows or hides the logos of all players.",
       {}},
      {SetupFinding::ServerDecides, FindingSeverity::Note, "server-decides", "The server decides too",
       "Nothing on this computer stops others from seeing your logo; the server must also allow "
       "it (sv_allowupload, sv_allowdownload and sv_send_logos 1), and others see it only with "
       "their own cl_allowdownload 1.",
       "The check can read only this computer. A logo also needs a server that takes uploads "
       "(sv_allowupload 1), hands files out (sv_allowdownload 1) and sends logos "
       "(sv_send_logos 1), and other players who download (cl_allowdownload 1). The server "
       "keeps the logos it received in custom.hpk.",
       {}},
  };
  return table;
}

// Returns a reference into the static table, so callers may keep it. If two rows had the same id,
// the first would win.
const FindingEntry& FindingEntryOf(SetupFinding id) {
  for (const FindingEntry& entry : SetupFindingTable())
    if (entry.id == id) return entry;
  // Reached only when an id has no row, which is a mistake in the program and not in the player's
  // files, hence a logic_error and not an empty text.
  throw std::logic_error("a setup finding without its entry");
}

// The names here are the link between the members of FindingValues and the places in the texts, so
// a new member needs its pair here as well. Values the caller left out are empty and leave a gap
// if the row's text has a place for them.
std::string FindingText(SetupFinding id, const FindingValues& values) {
  return Filled(FindingEntryOf(id).text, {{"logo", values.logo},
                                          {"file", values.file},
                                          {"fix", values.fix},
                                          {"value", values.value},
                                          {"reason", values.reason},
                                          {"size", values.size}});
}

// Whatever isn't Stop reads "note", so a further severity would need its own case.
// SetupReportLines doesn't use this word for a Stop: it writes "warning" there.
const char* SeverityWord(FindingSeverity severity) {
  return severity == FindingSeverity::Stop ? "stop" : "note";
}

std::string SettingFix(const std::string& setting, const std::string& goodValue,
                       const std::string& file, const std::string& oldValue) {
  // An empty file name gets the console advice, like config.cfg. The comparison is exact, so file
  // must be the bare name in lower case; "Config.cfg" would get the advice for the player's own
  // files. All four values are passed either way, and the console template simply has no place for
  // file and old.
  return Filled(file.empty() || file == "config.cfg" ? kConsoleFix : kOwnFileFix,
                {{"setting", setting}, {"value", goodValue}, {"file", file}, {"old", oldValue}});
}
