// The windows' layout as properties, not as copies of the geometry: every caption fits
// its control in the font the control draws with, and controls that share a parent do
// not overlap (bevels, which frame others on purpose, aside).
#include <QAbstractButton>
#include <QCheckBox>
#include <QLabel>
#include <QLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QWidget>

#include <string>
#include <vector>

#include "app/guide_window.h"
#include "app/setup_window.h"
#include "app/main_window.h"
#include "app/splash_window.h"
#include "app/game_locator_window.h"
#include "app/help_window.h"
#include "app/about_window.h"
#include "app/answers_window.h"
#include "app/ingame_look_window.h"
#include "platform/ui/mnemonics.h"
#include "tests/gui/gui_support.h"

namespace {

// A control's name for a message: its object name, else its class and caption.
std::string Describe(const QWidget& control) {
  if (!control.objectName().isEmpty()) return control.objectName().toStdString();
  std::string text;
  if (const auto* label = qobject_cast<const QLabel*>(&control)) text = label->text().toStdString();
  if (const auto* button = qobject_cast<const QAbstractButton*>(&control))
    text = button->text().toStdString();
  return std::string(control.metaObject()->className()) + " \"" + text + "\"";
}

// Room a control leaves for its caption beside its indicator or frame.
int CaptionRoom(const QWidget& control) {
  const QStyle& style = *control.style();
  if (qobject_cast<const QCheckBox*>(&control))
    return control.width() - style.pixelMetric(QStyle::PM_IndicatorWidth, nullptr, &control) -
           style.pixelMetric(QStyle::PM_CheckBoxLabelSpacing, nullptr, &control);
  if (qobject_cast<const QRadioButton*>(&control))
    return control.width() -
           style.pixelMetric(QStyle::PM_ExclusiveIndicatorWidth, nullptr, &control) -
           style.pixelMetric(QStyle::PM_RadioButtonLabelSpacing, nullptr, &control);
  if (qobject_cast<const QPushButton*>(&control)) return control.width() - 6;  // the bevel
  return control.width();
}

// Each caption that does not fit: "<window>/<control>: "<text>" needs N, has M".
std::vector<std::string> CaptionsThatDoNotFit(const QWidget& window, const char* name) {
  std::vector<std::string> faults;
  for (const QWidget* control : window.findChildren<QWidget*>()) {
    if (!control->isVisibleTo(&window)) continue;
    QString text;
    bool wraps = false;
    if (const auto* label = qobject_cast<const QLabel*>(control)) {
      if (!label->pixmap().isNull()) continue;
      text = label->text();
      wraps = label->wordWrap();
    } else if (const auto* button = qobject_cast<const QAbstractButton*>(control)) {
      text = button->text();
    } else {
      continue;
    }
    text = CaptionAsShown(text);
    if (text.isEmpty()) continue;
    const QFontMetrics metrics(control->font());
    const int room = CaptionRoom(*control);
    const QRect needed =
        wraps ? metrics.boundingRect(QRect(0, 0, room, 100000), Qt::TextWordWrap, text)
              : QRect(0, 0, metrics.horizontalAdvance(text), metrics.height());
    // A line may stand out of its box by a pixel of leading; wrapped text must fit.
    if (needed.width() > room || needed.height() > control->height() + (wraps ? 0 : 1))
      faults.push_back(std::string(name) + "/" + Describe(*control) + " needs " + std::to_string(needed.width()) + " x " +
                       std::to_string(needed.height()) + ", has " + std::to_string(room) +
                       " x " + std::to_string(control->height()));
  }
  return faults;
}

// Each pair of siblings that overlap by more than a pixel (the filter buttons of the
// design are 17 high on a 16-pixel pitch), bevels and hidden controls aside.
std::vector<std::string> OverlappingSiblings(const QWidget& window, const char* name) {
  std::vector<std::string> faults;
  std::vector<const QWidget*> parents{&window};
  for (const QWidget* w : window.findChildren<QWidget*>()) parents.push_back(w);
  for (const QWidget* parent : parents) {
    std::vector<const QWidget*> children;
    for (const QWidget* child : parent->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
      if (!child->isVisibleTo(&window) || child->isWindow()) continue;
      if (QString(child->metaObject()->className()) == QStringLiteral("QFrame")) continue;
      children.push_back(child);
    }
    for (size_t i = 0; i < children.size(); ++i)
      for (size_t j = i + 1; j < children.size(); ++j)
        if (const QRect both = children[i]->geometry() & children[j]->geometry();
            both.width() > 1 && both.height() > 1)
          faults.push_back(std::string(name) + ": " + Describe(*children[i]) + " and " +
                           Describe(*children[j]));
  }
  return faults;
}

class Layout : public ProgramWindows {
 protected:
  struct Window {
    const char* name;
    QWidget* widget;
  };
  std::vector<Window> Windows() const {
    for (QWidget* window : {Mainform->Window(), Locateform->Window(), helpform->Window(),
                            aboutform->Window(), fagform->Window(), Lookform->Window(),
                            Setupform->Window(), Guideform->Window()}) {
      window->ensurePolished();
      if (window->layout()) window->layout()->activate();
    }
    return {{"Mainform", Mainform->Window()},   {"Locateform", Locateform->Window()},
            {"helpform", helpform->Window()},   {"aboutform", aboutform->Window()},
            {"fagform", fagform->Window()},     {"Lookform", Lookform->Window()},
            {"Setupform", Setupform->Window()}, {"Guideform", Guideform->Window()}};
  }
};

TEST_F(Layout, EveryCaptionFitsItsControl) {
  for (const Window& window : Windows()) {
    for (const std::string& fault : CaptionsThatDoNotFit(*window.widget, window.name))
      ADD_FAILURE() << fault;
  }
}

TEST_F(Layout, ControlsOfOneParentDoNotOverlap) {
  for (const Window& window : Windows())
    for (const std::string& fault : OverlappingSiblings(*window.widget, window.name))
      ADD_FAILURE() << fault;
}

}  // namespace
