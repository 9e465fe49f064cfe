// TPicture: holds one graphic of any registered class, and the registry of picture
// formats by file extension and by clipboard format.
#include <algorithm>
#include <mutex>

#include "platform/dospath.h"
#include "platform/graphics.h"
#include "platform/sysutils.h"

namespace {

// Keeps a process-wide list that maps file extensions to picture classes, and lets a TPicture
// load, copy and hand on whichever graphic it owns. Loading looks the extension up, creates an
// object of the class found and fills it before the held graphic is replaced, so a failure leaves
// the picture as it was. Code that replaces the graphic calls HookGraphic next, which links the
// new object's change notice to the picture's and reports the replacement. List access is
// serialised by a mutex, which is released before a graphic is created or loaded.
struct FileFormat {
  std::string extension;  // lower case, without the dot
  std::string description;
  TGraphicClass graphicClass;
};

// The registry, with the platform's own "bmp" registration made on first use.
struct Registry {
  std::mutex mutex;
  std::vector<FileFormat> files{{"bmp", "Bitmaps", &TBitmap::StaticClass()}};  // oldest first
};

Registry& Formats() {
  static Registry registry;
  return registry;
}

std::unique_ptr<TGraphic> Create(TGraphicClass graphicClass) {
  if (!graphicClass || !graphicClass->create) throw EInvalidGraphic(SInvalidBitmap);
  return graphicClass->create();
}

}  // namespace

// ---- Registry ------------------------------------------------------------------------------

void TPicture::RegisterFileFormat(const std::string& extension, const std::string& description,
                                  TGraphicClass graphicClass) {
  Registry& r = Formats();
  std::lock_guard lock(r.mutex);
  r.files.push_back({LowerCase(extension), description, graphicClass});
}

void TPicture::UnregisterGraphicClass(TGraphicClass graphicClass) {
  Registry& r = Formats();
  std::lock_guard lock(r.mutex);
  // Entries registered with a null class are kept, since they have nothing to compare.
  std::erase_if(r.files, [&](const FileFormat& f) {
    return f.graphicClass && f.graphicClass->InheritsFrom(graphicClass);
  });
}

TGraphicClass TPicture::FileFormatClass(const std::string& extension) {
  Registry& r = Formats();
  std::lock_guard lock(r.mutex);
  const std::string wanted = LowerCase(extension);
  // Searched from the newest entry back, so a later registration for "bmp" hides the built-in one,
  // which takes effect again once the later class is unregistered.
  for (auto it = r.files.rbegin(); it != r.files.rend(); ++it)
    if (it->extension == wanted) return it->graphicClass;
  return nullptr;
}

// ---- TPicture ------------------------------------------------------------------------------

TPicture::TPicture() = default;
TPicture::~TPicture() = default;

void TPicture::HookGraphic() {
  // The handler looks up the picture's OnChange when it fires, so one set later is still called.
  // Capturing this is sound because a TPicture cannot be copied and owns the graphic.
  if (graphic_) graphic_->OnChange = [this] {
    if (OnChange) OnChange();
  };
  if (OnChange) OnChange();
}

void TPicture::SetGraphic(TGraphic* graphic) {
  std::unique_ptr<TGraphic> copy;
  if (graphic) {
    // The copy is finished before graphic_ changes: a throwing Assign leaves the old graphic, and
    // passing the graphic already held works.
    copy = Create(graphic->ClassType());
    copy->Assign(graphic);
  }
  graphic_ = std::move(copy);
  HookGraphic();
}

TBitmap& TPicture::Bitmap() {
  auto* bitmap = dynamic_cast<TBitmap*>(graphic_.get());
  if (!bitmap) {
    // Another kind of graphic is discarded, not converted.
    auto fresh = std::make_unique<TBitmap>();
    bitmap = fresh.get();
    graphic_ = std::move(fresh);
    HookGraphic();
  }
  // The reference lasts only until the held graphic is next replaced.
  return *bitmap;
}

int TPicture::Width() const { return graphic_ ? graphic_->Width() : 0; }
int TPicture::Height() const { return graphic_ ? graphic_->Height() : 0; }

void TPicture::LoadFromFile(const std::string& fileName) {
  std::string extension = ExtractFileExt(fileName);
  // Drops the dot, as the registry stores extensions without it: ".BMP" becomes "BMP", which
  // FileFormatClass matches as "bmp".
  if (!extension.empty()) extension.erase(0, 1);
  TGraphicClass graphicClass = FileFormatClass(extension);
  if (!graphicClass) throw EInvalidGraphic(Format(SUnknownExtension, {extension}));
  std::unique_ptr<TGraphic> graphic = Create(graphicClass);
  graphic->LoadFromFile(fileName);  // a failure keeps the old graphic
  graphic_ = std::move(graphic);
  HookGraphic();
}

void TPicture::SaveToFile(const std::string& fileName) {
  if (graphic_) graphic_->SaveToFile(fileName);
}

void TPicture::Assign(const TPersistent* source) {
  if (!source) {
    SetGraphic(nullptr);
  } else if (const auto* picture = dynamic_cast<const TPicture*>(source)) {
    if (picture != this) SetGraphic(picture->Graphic());
  } else if (const auto* graphic = dynamic_cast<const TGraphic*>(source)) {
    // The cast is harmless: SetGraphic only asks for the class and passes the object on as a const
    // source.
    SetGraphic(const_cast<TGraphic*>(graphic));
  } else {
    TPersistent::Assign(source);
  }
}

void TPicture::AssignTo(TPersistent* dest) const {
  // Lets a graphic be assigned from a picture: it receives the held graphic through its own
  // Assign. An empty picture falls through to the base, which raises the conversion error.
  if (graphic_ && dest && dynamic_cast<TGraphic*>(dest)) {
    dest->Assign(graphic_.get());
    return;
  }
  TPersistent::AssignTo(dest);
}
