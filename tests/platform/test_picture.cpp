// TPicture: the format registry, loading by extension, Bitmap(), OnChange; the
// clipboard.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/graphics.h"
#include "platform/sysutils.h"
#include "tests/support/bitmap_helpers.h"

namespace {

// A stand-in picture class that remembers how many bytes it read.
class TFakeGraphic : public TGraphic {
 public:
  // The static local is built once and keeps its address, so the tests can compare classes by
  // pointer. The info holds the class name, the parent's info and a factory that makes an empty
  // object.
  static const TGraphicClassInfo& StaticClass() {
    static const TGraphicClassInfo info{"TFakeGraphic", &TGraphic::StaticClass(),
                                        [] { return std::unique_ptr<TGraphic>(new TFakeGraphic); }};
    return info;
  }
  TGraphicClass ClassType() const override { return &StaticClass(); }
  bool Empty() const override { return size_ == 0; }
  // The width is the number of bytes loaded, so a picture width of 5 proves that this class read a
  // file of five bytes.
  int Width() const override { return static_cast<int>(size_); }
  int Height() const override { return 1; }
  void SetWidth(int) override {}
  void SetHeight(int) override {}
  void Draw(TCanvas&, const TRect&) override {}
  void LoadFromStream(TStream& stream) override { size_ = stream.Size(); }
  void SaveToStream(TStream&) override {}
  // The cast also accepts a TFakeChild, as it derives from this class. A null or unrelated source
  // fails the cast and is left to the base class.
  void Assign(const TPersistent* source) override {
    if (auto* fake = dynamic_cast<const TFakeGraphic*>(source)) size_ = fake->size_;
    else TGraphic::Assign(source);
  }

 private:
  int64_t size_ = 0;
};

// Gives the registry a descendant of TFakeGraphic. Its class info names that class as parent,
// which is what lets a call for the parent find the child too.
class TFakeChild : public TFakeGraphic {
 public:
  static const TGraphicClassInfo& StaticClass() {
    static const TGraphicClassInfo info{"TFakeChild", &TFakeGraphic::StaticClass(),
                                        [] { return std::unique_ptr<TGraphic>(new TFakeChild); }};
    return info;
  }
  TGraphicClass ClassType() const override { return &StaticClass(); }
};

// Registrations are global: every test removes the fake classes again.
class PictureTest : public testing::Test {
 protected:
  // Runs after a failed assertion too, so no fake class leaks into the next test. Naming the
  // parent is enough, since its descendants go with it. Tests that registered nothing make this
  // call as well.
  void TearDown() override { TPicture::UnregisterGraphicClass(&TFakeGraphic::StaticClass()); }

  std::string WriteFile(const std::string& name, const std::string& bytes) {
    const std::string path = testing::TempDir() + "vexilo_platform_" + name;
    // The stream is a temporary, destroyed at the end of this statement, so the bytes are flushed
    // and the file closed before a caller loads it.
    std::ofstream(path, std::ios::binary) << bytes;
    created_.push_back(path);
    return path;
  }
  // Runs after the test body and TearDown. A file that is already gone is no error for remove.
  ~PictureTest() override {
    for (const auto& path : created_) std::filesystem::remove(path);
  }

 private:
  std::vector<std::string> created_;
};

TEST_F(PictureTest, PlatformRegistersBmpFirst) {
  EXPECT_EQ(TPicture::FileFormatClass("bmp"), &TBitmap::StaticClass());
  EXPECT_EQ(TPicture::FileFormatClass("BmP"), &TBitmap::StaticClass());
  EXPECT_EQ(TPicture::FileFormatClass("png"), nullptr);
}

TEST_F(PictureTest, NewestRegistrationWinsAndUnregisterRemovesDescendants) {
  TPicture::RegisterFileFormat("BMP", "Fake bitmaps", &TFakeChild::StaticClass());
  EXPECT_EQ(TPicture::FileFormatClass("bmp"), &TFakeChild::StaticClass());  // stored lower case
  TPicture::RegisterFileFormat("fak", "Fakes", &TFakeGraphic::StaticClass());

  // The bmp entry was registered for the child, yet unregistering the parent must drop it. The
  // older TBitmap entry was only hidden by it and answers again.
  TPicture::UnregisterGraphicClass(&TFakeGraphic::StaticClass());
  EXPECT_EQ(TPicture::FileFormatClass("bmp"), &TBitmap::StaticClass());
  EXPECT_EQ(TPicture::FileFormatClass("fak"), nullptr);
}

TEST_F(PictureTest, LoadFromFilePicksTheClassByExtension) {
  TPicture::RegisterFileFormat("fak", "Fakes", &TFakeGraphic::StaticClass());
  TPicture picture;
  int changes = 0;
  // Set before the load, so the count covers the whole operation: creating the graphic and filling
  // it must together report one change.
  picture.OnChange = [&] { ++changes; };
  // The capitals of FAK must still match the extension registered as fak.
  picture.LoadFromFile(WriteFile("picture.FAK", "12345"));
  ASSERT_NE(picture.Graphic(), nullptr);
  EXPECT_EQ(picture.Graphic()->ClassName(), "TFakeGraphic");
  EXPECT_EQ(picture.Width(), 5);
  EXPECT_EQ(changes, 1);

  picture.LoadFromFile(TestData("bmpsuite/g/pal8.bmp"));
  EXPECT_EQ(picture.Graphic()->ClassName(), "TBitmap");
  EXPECT_EQ(picture.Width(), 127);
  EXPECT_EQ(picture.Height(), 64);
}

TEST_F(PictureTest, UnknownExtensionAndFailedLoadKeepTheOldGraphic) {
  TPicture picture;
  picture.LoadFromFile(TestData("bmpsuite/g/pal8.bmp"));
  // Kept to compare identity later: a failed load must leave the same object in place, not an
  // equal one.
  TGraphic* before = picture.Graphic();
  try {
    picture.LoadFromFile(WriteFile("picture.Xyz", "whatever"));
    FAIL();
  } catch (const EInvalidGraphic& e) {
    // The message repeats the extension as the file name spells it, with its dot, although the
    // lookup ignores case.
    EXPECT_EQ(e.Message(), "Unknown picture file extension (.Xyz)");
  }
  // Here the extension is known, so the failure comes from the contents: after the BM signature
  // there is no valid header.
  EXPECT_THROW(picture.LoadFromFile(WriteFile("bad.bmp", "BMnot a bitmap")), EInvalidGraphic);
  EXPECT_THROW(picture.LoadFromFile(testing::TempDir() + "vexilo_platform_missing.bmp"), EFOpenError);
  EXPECT_EQ(picture.Graphic(), before);
  EXPECT_EQ(picture.Width(), 127);
}

TEST_F(PictureTest, BitmapDiscardsAnotherKindOfGraphic) {
  TPicture::RegisterFileFormat("fak", "Fakes", &TFakeGraphic::StaticClass());
  TPicture picture;
  EXPECT_EQ(picture.Width(), 0);
  EXPECT_TRUE(picture.Bitmap().Empty());  // nothing held: a new empty bitmap
  picture.LoadFromFile(WriteFile("other.fak", "123"));
  // The held graphic is a fake of width 3. Asking for a bitmap replaces it with an empty one, so
  // the width drops to 0 and the loaded data is gone.
  TBitmap& bitmap = picture.Bitmap();
  EXPECT_TRUE(bitmap.Empty());
  EXPECT_EQ(picture.Graphic(), &bitmap);
  EXPECT_EQ(picture.Width(), 0);
  // A held bitmap is handed out as it is.
  picture.LoadFromFile(TestData("bmpsuite/g/pal1.bmp"));
  EXPECT_EQ(picture.Bitmap().Width(), 127);
  EXPECT_EQ(&picture.Bitmap(), picture.Graphic());
}

TEST_F(PictureTest, OnChangeFollowsTheHeldGraphic) {
  TPicture picture;
  int changes = 0;
  picture.OnChange = [&] { ++changes; };
  // With nothing held, this call creates the bitmap, which counts as the first change. The two
  // setters below add one each, giving 3, so the new bitmap's own changes reach the picture's
  // handler.
  TBitmap& bitmap = picture.Bitmap();
  EXPECT_EQ(changes, 1);
  bitmap.SetWidth(3);
  bitmap.SetHeight(3);
  EXPECT_EQ(changes, 3);
}

TEST_F(PictureTest, SetGraphicHoldsACopy) {
  TBitmap bitmap;
  // A format chosen by hand gives the copy something to be recognised by, beyond its size.
  bitmap.SetPixelFormat(TPixelFormat::pf24bit);
  bitmap.SetWidth(2);
  bitmap.SetHeight(2);
  TPicture picture;
  picture.SetGraphic(&bitmap);
  ASSERT_NE(picture.Graphic(), nullptr);
  EXPECT_NE(picture.Graphic(), &bitmap);
  EXPECT_EQ(picture.Bitmap().PixelFormat(), TPixelFormat::pf24bit);
  picture.SetGraphic(nullptr);
  EXPECT_EQ(picture.Graphic(), nullptr);
}

TEST_F(PictureTest, AssignBetweenUnrelatedClassesRaises) {
  TBitmap bitmap;
  TFakeGraphic fake;
  try {
    // Neither class knows how to convert to the other, so the call ends in an error that names the
    // source class first and the target second.
    bitmap.Assign(&fake);
    FAIL();
  } catch (const EConvertError& e) {
    EXPECT_EQ(e.Message(), "Cannot assign a TFakeGraphic to a TBitmap");
  }
  // A class counts as inheriting from itself. The child reaches TGraphic through two parent links,
  // while TBitmap and the fake are on separate branches.
  EXPECT_TRUE(TGraphic::StaticClass().InheritsFrom(&TGraphic::StaticClass()));
  EXPECT_TRUE(TFakeChild::StaticClass().InheritsFrom(&TGraphic::StaticClass()));
  EXPECT_FALSE(TBitmap::StaticClass().InheritsFrom(&TFakeGraphic::StaticClass()));
}

}  // namespace
