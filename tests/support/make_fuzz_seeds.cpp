// Writes the seed corpora of the fuzz targets for the files Vexilo reads but did not
// make, one folder a target below the folder given: logo WADs from the tests' builder,
// Exif blocks, the lump script and batch lines a build writes, and the texts the games,
// Steam and the window's places file hold.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "decal/decal_build.h"
#include "platform/dospath.h"
#include "platform/sysutils.h"
#include "tests/support/decal_wad_builder.h"
#include "tests/support/exif_block.h"

namespace {

using Seeds = std::vector<std::pair<std::string, std::string>>;

// The range constructor copies by length, so zero bytes inside a block survive; building from a
// char pointer would stop at the first one.
std::string Bytes(const std::vector<uint8_t>& bytes) { return std::string(bytes.begin(), bytes.end()); }

// Whole logos in several shapes, plus one cut short. cut.wad is the first half of colour.wad byte
// for byte, so its beginning still describes a file twice as long.
Seeds LogoWads() {
  LogoWadSpec mono;
  mono.width = 32;
  mono.height = 16;
  mono.type = 0x40;
  mono.name = "LOGO";
  mono.nameTail = "VEXILO";
  LogoWadSpec shortPalette;
  shortPalette.width = 16;
  shortPalette.height = 16;
  // The count and the palette are separate fields, both set to 16 here; change them together.
  shortPalette.paletteCount = 16;
  shortPalette.palette.resize(16);
  const std::string colour = BuildDecalWad(64, 64);
  return {{"colour.wad", colour},
          {"grey.wad", BuildDecalWad(96, 32, 10, 20, 30)},
          {"mono.wad", BuildLogoWad(mono)},
          {"short_palette.wad", BuildLogoWad(shortPalette)},
          {"cut.wad", colour.substr(0, colour.size() / 2)}};
}

// 0x0112 is Exif's orientation tag and 3 its SHORT type; 6 and 8 are both quarter turns. 0x0110 is
// the camera model, a neighbouring tag that says nothing of orientation.
Seeds ExifBlocks() {
  return {{"little.exif", Bytes(ExifBlock(false, 0x0112, 3, 6))},
          {"big.exif", Bytes(ExifBlock(true, 0x0112, 3, 8))},
          {"other_tag.exif", Bytes(ExifBlock(false, 0x0110, 3, 1))}};
}

// cut.ls holds a whole four-number miptex line followed by one that ends before its numbers.
Seeds LumpScripts() {
  TStringList script;
  FillScriptTemplate(script);
  const std::string plain = script.Text();
  // Takes the template's first two lines, so FillScriptTemplate must yield at least two; the
  // one-colour lump lines then stand in for the rest.
  std::string oneColour = script[0] + "\r\n" + script[1] + "\r\n";
  for (const char* line : kOneColourLumpLines) oneColour += std::string(line) + "\r\n";
  return {{"template.ls", plain},
          {"dest.ls", "$DEST \"c:\\mydecal\\pldecal.wad\"\r\n" + plain},
          {"onecolour.ls", "$DEST \"c:\\mydecal\\tempdecal.wad\"\r\n" + oneColour},
          {"cut.ls", "$loadbmp \"c:\\mydecal\\{new.bmp\" ; the picture\r\nA miptex 0 0 16 16 ; a corner\r\n"
                     "b miptex\r\n"}};
}

Seeds BatchFiles() {
  const std::string work = kDecalWorkFolder;
  const std::string saved = kSavedLogoFolder;
  const std::string build = std::string("\"z:\\usr\\lib\\vexilo\\\"qlumpy ") + kLumpScriptPath + "\r\n";
  return {{"clean.bat", build + "\r\ndeltree /y " + work + "\r\ndel " + kBatchFilePath + "\r\n"},
          {"save.bat", build + "copy \"c:\\game\\cstrike\\pldecal.wad\" \"c:\\game\\tfc\\pldecal.wad\"\r\n" +
                           "del " + kLumpScriptPath + "\r\nmove " + kDecalBitmapPath + " " + work +
                           "\\logo.bmp\r\nren " + work + " \"" + ExtractFileName(saved) + "\"\r\ncopy " +
                           "\"c:\\game\\cstrike\\pldecal.wad\" \"" + saved + "\"\r\ndel " + kBatchFilePath +
                           "\r\n"},
          {"refused.bat", "deltree /y c:\\\r\nmove c c:\\mydecal\\x\r\nren c:\\mydecal\\x y\r\n"}};
}

// Varies line endings, the case of keys, tabs against spaces, quoted against bare values, and an
// empty value.
Seeds LibLists() {
  return {{"valve.gam", "// Half-Life\r\ngame \"Half-Life\"\r\nstartmap \"c0a0\"\r\ntype \"singleplayer_only\"\r\n"},
          {"mod.gam", "game    \"Day of Defeat\"\ntype \"multiplayer_only\"\nfallback_dir \"valve\"\n"},
          {"bare.gam", "GAME Counter-Strike // a title without quotes\nType\t\"\"\n"}};
}

// autoexec.cfg puts two commands on one line, split by a semicolon; quoted.cfg has a semicolon and
// slashes inside quotes, where they are plain text.
Seeds Configs() {
  return {{"config.cfg", "bind \"w\" \"+forward\"\r\ncl_allowupload \"1\"\r\ncl_allowdownload \"0\"\r\n"
                         "r_decals \"4096\"\r\n"},
          {"autoexec.cfg", "cl_allowupload 0; r_decals 1.000000 // off\nexec userconfig.cfg\n"},
          {"quoted.cfg", "\"cl_allowdownload\" \"1;2\"; echo \"// not a comment\"\n"}};
}

// After C++ unescaping, the second file holds /mnt/a\\b\"c, which VDF escapes turn into
// /mnt/a\b"c. The numeric key under "apps" resembles a library's number but sits deeper.
Seeds LibraryFolders() {
  return {{"two.vdf", "\"libraryfolders\"\n{\n\t\"0\"\n\t{\n\t\t\"path\"\t\t\"/home/player/.local/share/Steam\"\n"
                      "\t\t\"apps\"\n\t\t{\n\t\t\t\"70\"\t\t\"1234\"\n\t\t}\n\t}\n\t\"1\"\n\t{\n\t\t\"path\"\t\t"
                      "\"/media/disk2/SteamLibrary\"\n\t}\n}\n"},
          {"escapes.vdf", "\"LibraryFolders\" { \"contentstatsid\" \"-1\" \"1\" { \"PATH\" \"/mnt/a\\\\b\\\"c\" } }"}};
}

// Split at slashes, cstrike/dod//valve gives an empty item between dod and valve.
Seeds Places() {
  return {{"places", "picture-folder=/home/player/Pictures\ngame-folder=/home/player/.local/share/Steam/"
                     "steamapps/common/Half-Life\ndestinations=cstrike/dod//valve\n"},
          {"none", "destinations=\n"}};
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_fuzz_seeds FOLDER\n");
    return 2;
  }
  // Each name becomes the folder of its corpus. All seeds are built before the first folder is
  // created.
  const std::pair<const char*, Seeds> corpora[] = {
      {"decal_wad_check", LogoWads()}, {"exif_orientation", ExifBlocks()},
      {"lump_script", LumpScripts()},  {"batch_interpreter", BatchFiles()},
      {"liblist", LibLists()},         {"player_settings", Configs()},
      {"steam_library_paths", LibraryFolders()}, {"remembered_places", Places()},
  };
  for (const auto& [target, seeds] : corpora) {
    const std::string folder = std::string(argv[1]) + "/" + target;
    // Existing folders are accepted, so a second run overwrites files of the same names and leaves
    // others alone.
    std::filesystem::create_directories(folder);
    for (const auto& [name, bytes] : seeds) {
      std::ofstream out(folder + "/" + name, std::ios::binary | std::ios::trunc);
      out << bytes;
      // A stream that failed to open stays failed through the write, so this one test catches both
      // cases.
      if (!out) {
        std::fprintf(stderr, "make_fuzz_seeds: cannot write %s/%s\n", folder.c_str(), name.c_str());
        return 1;
      }
    }
  }
  return 0;
}
