#pragma once
// The main window: the GPS tool on the right, the triangle tool on the left.
//
// The texts of the edit fields are the whole data model. A command reads its input fields in a
// fixed order, each converted by the number-entry rule and stored as a double; computes
// everything; and only then writes its result fields in a fixed order by the number-display
// rule. A failure anywhere before the first write therefore changes no result field. The
// commands catch nothing: what they throw goes through the event guard to the window's owner.
//
// The components, their places, texts and tab order come from the form description
// resources/Unit1.ui, which fills the members Button1, Edit1, Label1... by name.

#include <QWidget>

#include "event_guard.h"
#include "ui_Unit1.h"

class QLineEdit;

class TForm1 : public QWidget, public Ui::TForm1 {
    Q_OBJECT

  public:
    // Builds the window hidden, with every field at its starting text. `owner` receives the
    // failures of the two commands.
    explicit TForm1(ExceptionReporter& owner, QWidget* parent = nullptr);

    // The GPS command ("Gps"): Edit1, Edit2, Edit11, Edit12 in; Edit3, Edit4 out.
    void Button1Click();
    // The triangle command ("Angle"): Edit5, Edit6, Edit7 in; Edit8, Edit9, Edit10 out.
    void Button2Click();

    // Longitude first, like the computations they forward to.
    double CalcDistance(double lon1, double lat1, double lon2, double lat2) const;
    double CalcBearing(double lon1, double lat1, double lon2, double lat2) const;

    // The separator that field texts are read and written with, from the system locale.
    char decimalSeparator() const { return decimalSeparator_; }

    // Shows the window with its outer frame at its stored place and size.
    void showAtStoredGeometry();

  protected:
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    double readField(const QLineEdit* field) const;
    void writeField(QLineEdit* field, double value) const;
    void rescaleForDensity(int density);
    void fitOuterFrame();

    char decimalSeparator_;
};
