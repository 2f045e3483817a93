#pragma once
// What the pages of the CT report sheet and the summary sheet read of the main window at the
// moment they are built. The caller reads the controls into this struct; the pages are pure
// functions of it and of the workbook.

#include <functional>
#include <string>

namespace reports {

struct CtPageInputs {
    std::string ct_class;      // class of the CT parameters
    std::string duty_cycle;    // "C-O" or "C-O-C-O"
    std::string class_box;     // Combo10 text
    std::string accuracy_box;  // Combo3 text
    std::string standard;      // "60044-6" titles the current axis as peak current
    int yjbm = 0;              // instrument model: 5 P only, 6 M only
    int uin = 0;               // last excitation point index

    // Report-content options.
    bool excitation = false;  // Check6
    bool ratio = false;       // Check7
    bool winding = false;     // Check8
    bool burden = false;      // Check10
    bool polarity = false;    // Check12
    bool fast_ratio = false;  // Check14
    bool assessment = false;  // Check17

    std::string assess_text;   // the assessment line
    std::string verdict;       // TextBox73(11): "失败" or "通过"
    std::string knee_voltage;  // Text1
    std::string knee_current;  // Text2
};

// A progress step of the build (2, 4, 6, 8, 9, 12, 16, 20); the window shows it.
using ProgressStep = std::function<void(int step)>;

inline constexpr int kModelPOnly = 5;
inline constexpr int kModelMOnly = 6;

}  // namespace reports
