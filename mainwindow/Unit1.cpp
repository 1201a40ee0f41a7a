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

void TForm1::Button1Click(TObject* /*Sender*/) {}

void TForm1::FormPaint(TObject* /*Sender*/) {}

void TForm1::Timer2Timer(TObject* /*Sender*/) {}
