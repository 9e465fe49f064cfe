// TImageTransform: the base of the transforms that change a raster image (TDibGraphic),
// either in place (Apply) or by building the result in a second image (ApplyOnDest).
//
// A transform holds no image between calls. Its progress goes to OnProgress as a
// percentage 0 to 100, only when the percentage changes (ReportProgress); a conversion
// sets LastPercent to 255 first, so that its first report always reaches the handler.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

class TDibGraphic;

class TImageTransform {
 public:
  using TProgressEvent = std::function<void(TImageTransform& sender, uint8_t percent)>;

  virtual ~TImageTransform() = default;

  // Transforms image in place: ApplyOnDest into a temporary image, then image takes
  // the temporary's contents (Assign). When ApplyOnDest raises, image keeps its old
  // contents and the exception goes on.
  virtual void Apply(TDibGraphic& image);

  // Makes dest the transformed copy of source; source is not changed. The base has no
  // transformation: it raises EVazodereError "Method "ApplyOnDest" not implemented for
  // <class name> class".
  virtual void ApplyOnDest(const TDibGraphic& source, TDibGraphic& dest);

  // The name of the object's class, as messages show it ("TImageTransform", ...).
  std::string ClassName() const;

  // Computes percent = (position - minimum) * 100 / (maximum - minimum), truncated
  // toward zero and clamped to 0..100, tells OnProgress when it differs from
  // LastPercent, stores it in LastPercent and returns it. Without a handler it returns
  // 0 and stores nothing. An empty range (maximum = minimum, a picture of one row)
  // counts as done: 100 once position has reached maximum, else 0.
  uint8_t ReportProgress(int position, int minimum, int maximum);

  TProgressEvent OnProgress;  // none by default
  uint8_t LastPercent = 0;
};
