// The picture base classes of the platform: class references, TPersistent, TGraphic's
// file operations and TCanvas.
#include "platform/graphics.h"

#include "platform/file_replacement.h"
#include "platform/sysutils.h"

// Walks class references from derived to base, and routes assignment, file access and drawing to
// virtual methods that picture classes supply. An assignment the target does not handle goes to
// the source's AssignTo, whose base version throws, so a pair of classes that neither side handles
// ends in EConvertError. The file methods open a stream and pass it to LoadFromStream or
// SaveToStream. The drawing methods hand the canvas and a rectangle to the graphic's own Draw.
bool TGraphicClassInfo::InheritsFrom(const TGraphicClassInfo* other) const {
  for (const TGraphicClassInfo* c = this; c; c = c->parent)
    if (c == other) return true;
  return false;
}

// ---- TPersistent -------------------------------------------------------------------------

void TPersistent::Assign(const TPersistent* source) {
  if (!source) throw EConvertError(Format("Cannot assign a %s to a %s", {"nil", ClassName()}));
  source->AssignTo(this);
}

void TPersistent::AssignTo(TPersistent* dest) const {
  const std::string destName = dest ? dest->ClassName() : "nil";
  throw EConvertError(Format("Cannot assign a %s to a %s", {ClassName(), destName}));
}

// ---- TGraphic ------------------------------------------------------------------------------

const TGraphicClassInfo& TGraphic::StaticClass() {
  static const TGraphicClassInfo info{"TGraphic", nullptr, nullptr};
  return info;
}

void TGraphic::LoadFromFile(const std::string& fileName) {
  TFileStream stream(fileName, TFileStream::Mode::OpenRead);
  LoadFromStream(stream);
}

void TGraphic::SaveToFile(const std::string& fileName) {
  TFileReplacement stream(fileName);
  SaveToStream(stream);
  // Reached only when SaveToStream returned normally; an exception leaves the method before the
  // commit.
  stream.Commit();
}

// ---- TCanvas -------------------------------------------------------------------------------

TColor TCanvas::Pixel(int x, int y) const { return static_cast<TColor>(GetPixel(dc_, x, y)); }

void TCanvas::SetPixel(int x, int y, TColor color) { ::SetPixel(dc_, x, y, ColorValue(color)); }

void TCanvas::Draw(int x, int y, TGraphic& graphic) {
  // A 30 x 40 graphic drawn at (10, 20) gets the rectangle 10, 20, 40, 60: its own size, so
  // unscaled.
  graphic.Draw(*this, TRect{x, y, x + graphic.Width(), y + graphic.Height()});
}

void TCanvas::StretchDraw(const TRect& rect, TGraphic& graphic) { graphic.Draw(*this, rect); }
