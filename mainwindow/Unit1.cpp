#include "mainwindow/Unit1.h"

#include "mainwindow/GreetingTexts.h"

TForm1* Form1 = nullptr;
int TimerTicks = 0;

TForm1::TForm1(TComponent* Owner)
    : TForm(Owner, "TForm1",
            {{"Button1Click", &TForm1::Button1Click},
             {"FormPaint", &TForm1::FormPaint},
             {"Timer2Timer", &TForm1::Timer2Timer}}) {
    Form1->SetCaption(u"❤ Some Unicode Examples ❤");
    Form1->Button1->SetCaption(HolidayGreeting());
    Form1->Edit1->SetText(PlanetRow);
    Form1->Label1->SetCaption(CircledDigitRow);
}

void TForm1::Button1Click(TObject* /*Sender*/) {
    Form1->Edit1->SetText(ArrowRow);
}

void TForm1::FormPaint(TObject* /*Sender*/) {
    Form1->Button1->SetFocus();
}

void TForm1::Timer2Timer(TObject* /*Sender*/) {
    if (TimerTicks % 2 == 0)
        Form1->Button1->SetCaption(HolidayGreeting());
    else
        Form1->Button1->SetCaption("Have a coffee!");
    // Wraps at the top of the range, where signed overflow would be undefined; the parity
    // keeps alternating, as INT_MAX is odd and INT_MIN even.
    TimerTicks = static_cast<int>(static_cast<unsigned>(TimerTicks) + 1u);
}
