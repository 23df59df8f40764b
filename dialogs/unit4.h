#pragma once

#include "platform/tform.h"

namespace panel {
class TForm1;
}

namespace dialogs {

// The skin window.
class TForm4 : public platform::TForm {
public:
    explicit TForm4(panel::TForm1& form1);

private:
    panel::TForm1& Form1;
};

} // namespace dialogs
