// The curve views' events on the main window.

#include "app/form1.h"

namespace app {

// Connects the buttons, timers, picture and readout boxes of the curve views with the form's
// handlers. Change also fires for texts the program writes into Text8 and Text9, so those two
// handlers test cursor_busy before they convert anything.
void Form1::bind_curves_events() {
    Command2.Click = on(&Form1::Command2_Click);
    Command3.Click = on(&Form1::Command3_Click);
    Command26.Click = on(&Form1::Command26_Click);
    Command7.MouseDown = on(&Form1::Command7_MouseDown);
    Command7.MouseUp = on(&Form1::Command7_MouseUp);
    Command8.MouseDown = on(&Form1::Command8_MouseDown);
    Command8.MouseUp = on(&Form1::Command8_MouseUp);
    Timer1.Timer = on(&Form1::Timer1_Timer);
    Timer2.Timer = on(&Form1::Timer2_Timer);
    Picture1.MouseUp = on(&Form1::Picture1_MouseUp);
    Picture1.MouseMove = on(&Form1::Picture1_MouseMove);
    Text8.Change = on(&Form1::Text8_Change);
    Text9.Change = on(&Form1::Text9_Change);
    Command28.Click = on(&Form1::Command28_Click);
    Command31.Click = on(&Form1::Command31_Click);
    Command32.Click = on(&Form1::Command32_Click);
}

}  // namespace app
