#pragma once
// The main window: the GPS tool on the right, the triangle tool on the left.
//
// The texts of the edit fields are the whole data model. A command is a press on them, the same
// as the Windows window's (tools/window_press.h): the texts of its input fields go to the command
// step, which reads them in a fixed order, computes everything and only then gives back the
// result texts, which are written into the result fields in a fixed order. A failure therefore
// changes no result field. The commands catch nothing: what they throw goes through the event
// guard to the window's owner.
//
// The components, their places, texts and tab order come from the form description
// resources/Unit1.ui, which fills the members Button1, Edit1, Label1... by name.

#include <QWidget>
#include <string_view>

#include "connect_guarded.h"
#include "form/window_press.h"
#include "tools/front_end.h"
#include "ui_Unit1.h"

class QLineEdit;

namespace varnosk::ui {

class TForm1 : public QWidget, public ::Ui::TForm1 {
    Q_OBJECT

  public:
    // Builds the window hidden, with every field at its starting text. `owner` receives the
    // failures of the two commands.
    explicit TForm1(ExceptionReporter& owner, QWidget* parent = nullptr);

    // The GPS command ("Gps"): Edit1, Edit2, Edit11, Edit12 in; Edit3, Edit4 out.
    void Button1Click();
    // The triangle command ("Angle"): Edit5, Edit6, Edit7 in; Edit8, Edit9, Edit10 out.
    void Button2Click();

    // The separator that field texts are read and written with, from the system locale.
    char decimalSeparator() const { return decimalSeparator_; }

    // Shows the window with its outer frame at its stored place and size.
    void showAtStoredGeometry();

  protected:
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    // Runs the tool bound to the button of that name on the fields bound to it.
    void press(std::string_view button);
    // The edit field of that name in the form; an Exception when there is none.
    QLineEdit* field(std::string_view name) const;
    void writeField(QLineEdit* field, std::string_view text) const;
    void rescaleForDensity(int density);
    void fitOuterFrame();

    char decimalSeparator_;
};

}  // namespace varnosk::ui
