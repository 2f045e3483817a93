// Form1: the stop commands of the tests, stubs that note that they ran.

#include "app/form1.h"

namespace app {

void Form1::Command5_Click() {
    stop_command_stubs.calls.emplace_back("Command5_Click");
}
void Form1::Command13_Click() {
    stop_command_stubs.calls.emplace_back("Command13_Click");
}
void Form1::Command14_Click() {
    stop_command_stubs.calls.emplace_back("Command14_Click");
}
void Form1::Command16_Click() {
    stop_command_stubs.calls.emplace_back("Command16_Click");
}
void Form1::Command18_Click() {
    stop_command_stubs.calls.emplace_back("Command18_Click");
}
void Form1::Command20_Click() {
    stop_command_stubs.calls.emplace_back("Command20_Click");
}
void Form1::Command24_Click() {
    stop_command_stubs.calls.emplace_back("Command24_Click");
}

}  // namespace app
