#include "vcl/StdCtrls.h"

#include "vcl/Events.h"

void TButton::Click() {
    vcl::RaiseEvent(OnClick, this);
}

void TLabel::SetAutoSize(bool autoSize) {
    autoSize_ = autoSize;
    AdjustSize();
}
