/*
 * Shows modal Qt boxes and dialogs behind a replaceable service. Callers reach the service through
 * a single pointer, which starts at a stateless Qt-backed object and can be redirected at run
 * time. Text crosses the boundary as UTF-8 in both directions, and each dialog call blocks until
 * the user has answered.
 */
#include "platform/ui/dialogs.h"

#include <QAbstractButton>
#include <QColorDialog>
#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>
#include <QString>

namespace {

class QtDialogs final : public DialogService {
 public:
  void Warning(const std::string& message) override {
    QMessageBox box(QMessageBox::Warning, QStringLiteral("Warning"),
                    QString::fromStdString(message), QMessageBox::Ok);
    // The lookup cannot give null, because the constructor was asked for this very button. Setting
    // the text keeps the caption "OK" whatever the platform theme or a loaded translation would
    // put there.
    box.button(QMessageBox::Ok)->setText(QStringLiteral("OK"));
    box.exec();
  }

  void Error(const std::string& title, const std::string& text) override {
    QMessageBox box(QMessageBox::Critical, QString::fromStdString(title),
                    QString::fromStdString(text), QMessageBox::Ok);
    box.button(QMessageBox::Ok)->setText(QStringLiteral("OK"));
    box.exec();
  }

  void Information(const std::string& title, const std::string& text) override {
    QMessageBox box(QMessageBox::Information, QString::fromStdString(title),
                    QString::fromStdString(text), QMessageBox::Ok);
    box.button(QMessageBox::Ok)->setText(QStringLiteral("OK"));
    box.exec();
  }

  std::string OpenFile(const std::string& title, const std::string& startFolder,
                       const std::string& filter) override {
    return QFileDialog::getOpenFileName(nullptr, QString::fromStdString(title),
                                        QString::fromStdString(startFolder),
                                        QString::fromStdString(filter))
        .toStdString();
  }

  std::optional<ChosenColour> ChooseColour(const std::string& title, ChosenColour start) override {
    const QColor colour = QColorDialog::getColor(QColor(start.red, start.green, start.blue),
                                                 nullptr, QString::fromStdString(title));
    // Cancelling yields an invalid colour, so black (0, 0, 0) still counts as a real choice.
    if (!colour.isValid()) return std::nullopt;
    return ChosenColour{static_cast<uint8_t>(colour.red()), static_cast<uint8_t>(colour.green()),
                        static_cast<uint8_t>(colour.blue())};
  }

  std::optional<int> AskNumber(const std::string& title, const std::string& label, int value,
                               int minimum, int maximum) override {
    bool ok = false;
    // The 1 is the step of the spin box arrows. On cancel the call returns a number too, so only
    // ok tells a cancelled dialog from an accepted start value.
    const int number = QInputDialog::getInt(nullptr, QString::fromStdString(title),
                                            QString::fromStdString(label), value, minimum,
                                            maximum, 1, &ok);
    return ok ? std::optional<int>(number) : std::nullopt;
  }

  bool Confirm(const std::string& title, const std::string& question) override {
    // Anything other than an explicit Yes, such as dismissing the box, counts as a refusal.
    return QMessageBox::question(nullptr, QString::fromStdString(title),
                                 QString::fromStdString(question),
                                 QMessageBox::Yes | QMessageBox::No,
                                 QMessageBox::No) == QMessageBox::Yes;
  }

  std::string ChooseFolder(const std::string& title, const std::string& startFolder) override {
    return QFileDialog::getExistingDirectory(nullptr, QString::fromStdString(title),
                                             QString::fromStdString(startFolder))
        .toStdString();
  }
};

QtDialogs qtDialogs;
DialogService* current = &qtDialogs;

}  // namespace

DialogService& Dialogs() { return *current; }

// The caller must keep the service alive until another replaces it. A reference obtained earlier
// from Dialogs() still points to the previous service.
void SetDialogService(DialogService* service) { current = service ? service : &qtDialogs; }

void ShowWarning(const std::string& message) { Dialogs().Warning(message); }

std::string ErrorDisplayText(const std::string& message) {
  // The cast matters for UTF-8 text: bytes from 0x80 up would be negative where char is signed and
  // get no full stop. "Bad file" becomes "Bad file.", while "Stop!" stays as it is, since "!"
  // (0x21) sorts below "." (0x2E).
  if (!message.empty() && static_cast<unsigned char>(message.back()) > '.') {
    return message + ".";
  }
  return message;
}
