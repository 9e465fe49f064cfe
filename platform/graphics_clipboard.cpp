// A clipboard inside the process: GDI handles by format number.
#include "platform/graphics.h"

TClipboard::~TClipboard() { Clear(); }

void TClipboard::Open() { ++openCount_; }

void TClipboard::Close() {
  if (openCount_ > 0) --openCount_;
}

void TClipboard::Clear() {
  // The stored handles belong to the clipboard, so they are deleted before the list forgets them.
  for (auto& [format, data] : items_) DeleteObject(data);
  items_.clear();
}

bool TClipboard::HasFormat(uint16_t format) const {
  for (const auto& item : items_)
    if (item.first == format) return true;
  return false;
}

HANDLE TClipboard::GetAsHandle(uint16_t format) const {
  for (const auto& item : items_)
    if (item.first == format) return item.second;
  return nullptr;
}

void TClipboard::SetAsHandle(uint16_t format, HANDLE data) {
  for (auto& item : items_) {
    if (item.first == format) {
      // Storing the handle already held must not delete it, or the entry would keep a dead handle.
      if (item.second != data) DeleteObject(item.second);
      item.second = data;
      return;
    }
  }
  // Reached when the format has no entry yet, so a format occurs once and the lookups can stop at
  // the first match.
  items_.emplace_back(format, data);
}

void TClipboard::Assign(const TPersistent* source) {
  const auto* graphic = dynamic_cast<const TGraphic*>(source);
  if (!graphic) {
    TPersistent::Assign(source);
    return;
  }
  Open();
  try {
    // The old contents go first: if the save below throws, the clipboard stays empty.
    Clear();
    uint16_t format = 0;
    HANDLE data = nullptr;
    HPALETTE palette = nullptr;
    const_cast<TGraphic*>(graphic)->SaveToClipboardFormat(format, data, palette);
    if (data) SetAsHandle(format, data);
    if (palette) SetAsHandle(CF_PALETTE, palette);
  } catch (...) {
    // Balances Open before the exception travels on.
    Close();
    throw;
  }
  Close();
}

TClipboard& Clipboard() {
  static TClipboard clipboard;
  return clipboard;
}
