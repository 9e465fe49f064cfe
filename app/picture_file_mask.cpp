/*
 * Joins the extension table into two pattern strings, putting the separator before every entry but
 * the first.
 */
#include "app/picture_file_mask.h"

#include "picture_formats/picture_files.h"

std::string PictureFileMask() {
  std::string mask;
  for (const auto& entry : kPictureFileExtensions)
    mask += (mask.empty() ? "*." : ";*.") + std::string(entry.extension);
  return mask;
}

std::string PictureFileDialogFilter() {
  std::string patterns;
  for (const auto& entry : kPictureFileExtensions) {
    const std::string extension(entry.extension);
    std::string upper = extension;
    // Holds for 'a' to 'z' alone: 'b' (98) becomes 'B' (66), so the table's extensions must be
    // lower-case letters.
    for (char& c : upper) c = static_cast<char>(c - 'a' + 'A');
    // The dialog matches letter case; pictures from cameras often have upper-case names.
    patterns += (patterns.empty() ? "*." : " *.") + extension + " *." + upper;
  }
  return "Pictures (" + patterns + ");;All files (*)";
}
