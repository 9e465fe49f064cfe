#include "platform/ui/application.h"

#include <QApplication>
#include <QFont>
#include <new>

#include "platform/sysutils.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/form.h"

namespace {
TApplication* instance = nullptr;
}

TApplication::TApplication() { instance = this; }

TApplication::~TApplication() {
  DestroyForms();
  if (instance == this) instance = nullptr;
}

void TApplication::Initialize() {
  // The windows are laid out in pixels for an 8 point sans-serif font at 96 dots per
  // inch; take the closest face this system has, at the same pixel size.
  QFont::insertSubstitutions(QStringLiteral("MS Sans Serif"),
                             {QStringLiteral("Liberation Sans"), QStringLiteral("Arimo"),
                              QStringLiteral("Arial"), QStringLiteral("Nimbus Sans"),
                              QStringLiteral("DejaVu Sans")});
  QFont font(QStringLiteral("MS Sans Serif"));
  font.setPixelSize(11);
  QApplication::setFont(font);
}

void TApplication::SetTitle(std::string title) {
  title_ = std::move(title);
}

void TApplication::Adopt(std::unique_ptr<TForm> form) {
  if (!mainForm_) mainForm_ = form.get();
  forms_.push_back(std::move(form));
}

int TApplication::Run() {
  if (!mainForm_) return 0;
  mainForm_->OnClosed = [] { QCoreApplication::quit(); };
  mainForm_->Show();
  return QApplication::exec();
}

void TApplication::DestroyForms() {
  while (!forms_.empty()) forms_.pop_back();
  mainForm_ = nullptr;
}

std::string ExceptionMessage(std::exception_ptr error) {
  try {
    std::rethrow_exception(error);
  } catch (const Exception& e) {
    return e.Message();
  } catch (const std::bad_alloc&) {
    return SOutOfMemory;
  } catch (const std::exception& e) {
    return e.what();
  } catch (...) {
    return "Unknown error";
  }
}

void TApplication::HandleException(std::exception_ptr error) {
  const std::string text = ErrorDisplayText(ExceptionMessage(error));
  try {
    Dialogs().Error(title_, text);
  } catch (...) {
    // The error display itself failed (out of memory); nothing more can be shown.
  }
}

TApplication& Application() {
  static TApplication* fallback = nullptr;
  if (instance) return *instance;
  if (!fallback) {
    fallback = new TApplication();  // never destroyed: it has no windows
    instance = nullptr;
  }
  return *fallback;
}
