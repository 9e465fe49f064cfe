#include "decal/make_wad.h"

#include <exception>

#include "decal/game_folder.h"
#include "decal/logo_reduction.h"
#include "decal/logo_state.h"
#include "decal/menu_logo.h"
#include "decal/setup_check.h"
#include "imaging/bitmap_graphic.h"
#include "imaging/dib_graphic.h"
#include "platform/dospath.h"
#include "platform/streams.h"
#include "platform/system.h"

namespace {

// The first check that the main picture or the settings fail, or empty.
std::string FailedCheck(TBitmap& picture, const MakeWadState& state) {
  if (picture.Empty()) return SLoadBitmapFirst;
  if (std::string refusal = MakeWadSizeRefusal(picture.Width(), picture.Height(),
                                                state.gameDirLocated, state.boxes.edition);
      !refusal.empty())
    return refusal;
  for (const std::string& mod : DestinationMods(state.boxes))
    if (std::string problem = ModFolderProblemText(mod); !problem.empty()) return problem;
  return {};
}

// "W x H", as the size entries and the status bar give a size.
std::string SizeText(int width, int height) {
  return IntToStr(width) + " x " + IntToStr(height);
}

// Keeps the player's own logo files and names those that would hide ours.
void ProtectPlayerDecals(const MakeWadState& state, const MakeWadView& view) {
  if (state.boxes.edition != GameEdition::Steam) return;
  for (const auto& destination : DecalDestinations(state.gameDir, state.boxes)) {
    if (destination.mod.empty()) continue;
    const std::string backup = BackUpPlayerDecal(destination.wadPath, destination.mod);
    if (!backup.empty() && view.note)
      view.note("Your old " + destination.label + " is kept as " + backup);
    if (!view.warn) continue;
    const std::string modFolder = DosToHostPath(ExtractFileDir(destination.wadPath));
    for (const auto& hiding : HidingDecalFiles(modFolder, state.boxes.edition))
      view.warn(FindingText(SetupFinding::HiddenBy, {.logo = destination.label, .file = hiding}));
    if (const std::string remapped = XashRemappedPicture(modFolder); !remapped.empty())
      view.warn(FindingText(SetupFinding::ReplacedByXash,
                            {.logo = destination.label, .file = remapped}));
  }
}

// A logo as the 8-bit BMP file the build stores, at the stream's start.
void WriteLogoBmp(const IndexedLogo& logo, int xDpi, int yDpi, TMemoryStream& file) {
  TBitmapGraphic final;
  StoreIndexedLogo(logo, final, xDpi, yDpi);
  final.SaveToStream(file);
  file.Seek(0, TSeekOrigin::soBeginning);
}

// The reduced picture made the logo (LogoColours::Reduced and Best), as the 8-bit BMP
// that the build stores. Returns the see-through count.
int KeptColoursFile(const TDibGraphic& reduced, const SeeThroughMask& mask, TMemoryStream& file) {
  IndexedLogo logo = IndexedLogoOf(reduced);
  const int seeThrough = mask.Empty() ? KeepReducedColours(logo) : KeepMaskedColours(logo, mask);
  WriteLogoBmp(logo, reduced.XDpi(), reduced.YDpi(), file);
  return seeThrough;
}

bool KeepsReducedColours(LogoColours colours, const std::exception_ptr& error,
                         const TDibGraphic& working) {
  return colours != LogoColours::Classic && !error &&
         working.Format() == ImageFormat::imfPalette8;
}

// The final 8-bit picture goes to the main picture and the file.
void StoreFinalLogo(const IndexedLogo& logo, int xDpi, int yDpi, TBitmap& result) {
  TMemoryStream file;
  WriteLogoBmp(logo, xDpi, yDpi, file);
  result.LoadFromStream(file);
  result.SaveToFile(kDecalBitmapPath);
}

// A one-colour logo from the main picture, read before it is replaced; the working
// picture gets the same 8-bit picture. Returns the logo, for the game's menu.
IndexedLogo StoreOneColourLogo(const MakeWadState& state, const MakeWadView& view,
                               TDibGraphic& working) {
  if (StoredTint(state.tint) != state.tint && view.warn) view.warn(SPureBlueTintMoved);
  TBitmap& main = state.mainPicture.Bitmap();
  const IndexedLogo logo = OneColourLogoOf(main, state.tint);
  const int xDpi = working.XDpi(), yDpi = working.YDpi();
  StoreIndexedLogo(logo, working, xDpi, yDpi);
  StoreFinalLogo(logo, xDpi, yDpi, main);
  return logo;
}

// Once the logo is stored: the lump script, the time, and the batch file.
MakeWadOutcome FinishMakeWad(MakeWadState& state, const MakeWadView& view, BatchStart start,
                             uint32_t startTicks) {
  const std::string scriptHeader =
      WriteLumpScript(state.lists, state.gameDir, state.boxes, state.kind);
  view.scriptWritten(scriptHeader);

  const uint32_t elapsed = GetTickCount() - startTicks;
  view.setState("Idle");
  view.setTime("Time: " + IntToStr(elapsed) + " mS");

  const int batchStatus =
      WriteAndStartBatch(state.lists, state.programDir, state.gameDir, state.boxes, start);
  if (start == BatchStart::HiddenAndWait && view.batchDone) {
    DecalReport report = ReportDecals(state.gameDir, state.boxes, /*keepInPlace=*/true,
                                      /*batchFailed=*/batchStatus != 0);
    for (std::string& line : SetupReportLines(state.gameDir, state.boxes, state.processTable))
      report.lines.push_back(std::move(line));
    view.batchDone(report);
  }
  return batchStatus == 0 ? MakeWadOutcome::Started : MakeWadOutcome::BatchFailed;
}

}  // namespace

std::string TooManyPixelsMessage(GameEdition edition) {
  return edition == GameEdition::Original
             ? std::string(STooManyPixels)
             : "Total pixels must not exceed " + IntToStr(DecalPixelBudget(edition)) + "!";
}

std::string MakeWadSizeRefusal(int width, int height, bool gameDirLocated,
                               GameEdition edition) {
  const int64_t pixels = int64_t{width} * height;
  if (pixels > DecalPixelBudget(edition))
    return TooManyPixelsMessage(edition) + " (" + SizeText(width, height) + " = " +
           IntToStr(pixels) + ")";
  if (!gameDirLocated) return SLocateGameFirst;
  const std::string sides =
      " (" + SizeText(width, height) + "; the game takes sides of 16, 32, ..., 256)";
  if (!IsDecalSide(width)) return SWidthNotSide + sides;
  if (!IsDecalSide(height)) return SHeightNotSide + sides;
  return {};
}

IndexedLogo LogoOfPicture(const TBitmap& picture, LogoColours colours, int alphaThreshold) {
  const SeeThroughMask mask = SeeThroughMaskOf(picture, alphaThreshold);
  TBitmap flat;
  if (mask.Empty())
    flat.Assign(&picture);
  else
    FlattenForLogo(picture, mask, flat);
  TMemoryStream stored;
  flat.SaveToStream(stored);
  stored.Seek(0, TSeekOrigin::soBeginning);
  TBitmapGraphic working;
  working.LoadFromStream(stored);

  const std::exception_ptr reductionError = ReduceToPalette(working, colours, mask);
  TBitmap result;
  if (!KeepsReducedColours(colours, reductionError, working)) {
    if (reductionError) std::rethrow_exception(reductionError);
    TMemoryStream reduced;
    working.SaveToStream(reduced);
    reduced.Seek(0, TSeekOrigin::soBeginning);
    result.LoadFromStream(reduced);
    MakeClassicLogo(result, mask);
  } else {
    TMemoryStream file;
    KeptColoursFile(working, mask, file);
    result.LoadFromStream(file);
  }
  return IndexedLogoOfBitmap(result);
}

MakeWadOutcome MakeWad(MakeWadState& state, const MakeWadView& view, BatchStart start) {
  TBitmap& mainBitmap = state.mainPicture.Bitmap();
  if (std::string refusal = FailedCheck(mainBitmap, state); !refusal.empty()) {
    view.refuse(refusal);
    return MakeWadOutcome::Refused;
  }
  if (view.checksPassed) view.checksPassed();

  ProtectPlayerDecals(state, view);

  // Whether the saved-logo folder exists is decided now, before the conversion.
  BeginDecalBatch(state.lists, state.boxes);

  const uint32_t startTicks = GetTickCount();
  view.setState("Making WAD...");

  CreateDir(kDecalWorkFolder);  // that it exists already, or cannot be made, is not reported

  const SeeThroughMask mask = SeeThroughMaskOf(mainBitmap, state.alphaThreshold);
  if (mask.Empty()) {
    mainBitmap.SaveToFile(kDecalBitmapPath);
  } else {
    // The reduction starts from a copy whose see-through pixels carry their
    // neighbours' colours, not the background's.
    TBitmap flat;
    FlattenForLogo(mainBitmap, mask, flat);
    flat.SaveToFile(kDecalBitmapPath);
  }
  state.workingPicture.LoadFromFile(kDecalBitmapPath);
  auto* working = dynamic_cast<TDibGraphic*>(state.workingPicture.Graphic());
  if (!working) throw EInvalidCast(SInvalidCast);

  if (state.kind == LogoKind::OneColour) {
    const IndexedLogo logo = StoreOneColourLogo(state, view, *working);
    const MakeWadOutcome outcome = FinishMakeWad(state, view, start, startTicks);
    if (state.menuLogo)
      for (const std::string& path : WriteMenuLogos(logo, state.gameDir, state.boxes))
        if (view.menuLogoWritten) view.menuLogoWritten(path);
    return outcome;
  }

  const std::exception_ptr reductionError = ReduceToPalette(*working, state.colours, mask);

  TBitmap& result = state.mainPicture.Bitmap();
  int seeThrough;
  if (!KeepsReducedColours(state.colours, reductionError, *working)) {
    // Classic colours, and whatever a failed reduction left: save it, give the main
    // picture the result as an 8-bit picture of the halftone palette with its blue
    // marker, and save that.
    working->SaveToFile(kDecalBitmapPath);
    result.LoadFromFile(kDecalBitmapPath);
    MakeClassicLogo(result, mask);
    result.SaveToFile(kDecalBitmapPath);
    if (reductionError) std::rethrow_exception(reductionError);
    seeThrough = CountHalftoneSeeThrough(result);
  } else {
    TMemoryStream file;
    seeThrough = KeptColoursFile(*working, mask, file);
    result.LoadFromStream(file);
    result.SaveToFile(kDecalBitmapPath);
  }
  if (view.warn && mask.Empty()) {
    const std::string warning = SeeThroughWarning(seeThrough, result.Width(), result.Height());
    if (!warning.empty()) view.warn(warning);
  }

  return FinishMakeWad(state, view, start, startTicks);
}
