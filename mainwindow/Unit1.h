#pragma once

#include "vcl/ExtCtrls.h"
#include "vcl/Forms.h"
#include "vcl/StdCtrls.h"

class TForm1 : public TForm {
  public: // published: created and bound from the stored form definition
    TEdit* const Edit1 = Published<TEdit>("Edit1");
    TButton* const Button1 = Published<TButton>("Button1");
    TLabel* const Label1 = Published<TLabel>("Label1");
    TTimer* const Timer2 = Published<TTimer>("Timer2");
    void Button1Click(TObject* Sender);
    void FormPaint(TObject* Sender);
    void Timer2Timer(TObject* Sender);

    explicit TForm1(TComponent* Owner);
};

extern TForm1* Form1;

// Timer ticks handled so far.
extern int TimerTicks;
