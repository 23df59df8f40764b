#pragma once

#include "platform/tform.h"

namespace panel {
class TForm1;
}

namespace dialogs {

// The settings window.
class TForm3 : public platform::TForm {
public:
    explicit TForm3(panel::TForm1& form1);

private:
    panel::TForm1& Form1;
};

} // namespace dialogs
