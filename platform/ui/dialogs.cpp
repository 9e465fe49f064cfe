#include "platform/ui/dialogs.h"

#include <QAbstractButton>
#include <QColorDialog>
#include <QMessageBox>
#include <QString>

namespace {

class QtDialogs final : public DialogService {
 public:
  void Warning(const std::string& message) override {
    QMessageBox box(QMessageBox::Warning, QStringLiteral("Warning"),
                    QString::fromStdString(message), QMessageBox::Ok);
    box.button(QMessageBox::Ok)->setText(QStringLiteral("OK"));
    box.exec();
  }

  void Error(const std::string& title, const std::string& text) override {
    QMessageBox box(QMessageBox::Critical, QString::fromStdString(title),
                    QString::fromStdString(text), QMessageBox::Ok);
    box.button(QMessageBox::Ok)->setText(QStringLiteral("OK"));
    box.exec();
  }

  std::optional<Rgb> ChooseColour(const std::string& title, Rgb initial) override {
    const QColor chosen = QColorDialog::getColor(QColor(initial[0], initial[1], initial[2]),
                                                 nullptr, QString::fromStdString(title));
    if (!chosen.isValid()) return std::nullopt;
    return Rgb{static_cast<uint8_t>(chosen.red()), static_cast<uint8_t>(chosen.green()),
               static_cast<uint8_t>(chosen.blue())};
  }
};

QtDialogs qtDialogs;
DialogService* current = &qtDialogs;

}  // namespace

DialogService& Dialogs() { return *current; }

void SetDialogService(DialogService* service) { current = service ? service : &qtDialogs; }

void ShowWarning(const std::string& message) { Dialogs().Warning(message); }

std::string ErrorDisplayText(const std::string& message) {
  if (!message.empty() && static_cast<unsigned char>(message.back()) > '.') {
    return message + ".";
  }
  return message;
}
