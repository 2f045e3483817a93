#pragma once
// The data sheet of the CT report workbook: every value of one CT test written into the
// template's data sheet, where the report blocks and charts find them. A pure function of the
// values, which the caller reads from the main window's controls and arrays at save time.

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "sheets/cell_value.h"

namespace sheets {
class Worksheet;
}

namespace reports {

struct CtDataSheetValues {
    // Header.
    std::string report_name;   // Text10
    std::string test_date;     // Text11
    std::string test_time;     // Text29
    std::string serial;        // Text13
    std::string model;         // Text12
    std::string version_line;  // first line of the version file; empty: C6 is left alone
    sheets::CellValue device;  // [Deviceflag] device; empty clears E4
    std::string device_sn;     // [Deviceflag] sn

    // Settings, as the boxes show them.
    std::string ct_class;                       // Combo10
    std::string frequency;                      // Combo8
    std::string primary_current;                // Combo6
    std::string secondary_current;              // Combo7
    std::string rated_burden;                   // Combo1
    std::string power_factor;                   // Combo4
    std::string accuracy;                       // Combo3
    std::string alf_or_fs;                      // Combo5
    std::string extended_or_ktd_method;         // Combo2
    std::string ktd_setting;                    // Text68
    std::string tp;                             // Combo11
    std::string rated_ts;                       // Text69
    std::string kssc_setting;                   // Combo12
    std::string duty_cycle;                     // Combo15
    std::string t_al;                           // Text19
    std::string t1;                             // Text58
    std::string t2;                             // Text59
    std::string t2_al;                          // Text60
    std::string tfr;                            // Text61
    std::string temperature;                    // Text30
    std::array<std::string, 3> terminal_marks;  // Combo20 elements 0, 1, 2
    std::string standard_box;                   // Combo9
    std::string standard;  // ct_params standard ("60044-6" swaps the current columns)

    // Results, as the boxes show them.
    std::string knee_voltage;         // Text1
    std::string knee_current;         // Text2
    std::string polarity;             // Text27
    std::string rct_75;               // Text16
    std::string rct_measured;         // Text24
    std::string rct_ref_temperature;  // Combo13
    std::string rct_ref;              // Text70
    std::string burden_impedance;     // Text40
    std::string limiting_emf;         // Text65
    std::string burden_va;            // Text41
    std::string alf;                  // Text67
    std::string composite_error;      // Text3
    std::string fs;                   // Text15
    std::string kssc;                 // Text56
    std::string ts;                   // Text18
    std::string lu;                   // Text6
    std::string ktd;                  // Text7
    std::string peak_error;           // Text22
    std::string ls;                   // Text5
    std::string kr;                   // Text4
    std::string ratio;                // Text32
    std::string ratio_error;          // Text33
    std::string phase;                // Text34
    std::string turns_ratio;          // Text23
    std::string turns_error;          // Text35
    std::string estimated_ratio;      // Text66
    std::string coarse_ratio;         // Text71

    // Raw data of the ratio, winding-resistance and burden tests.
    float rctdy = 0, lici_rct = 0, total_rctdy = 0, fzzkdy = 0, fzzkdl = 0;
    float bbipndy = 0, bbisndy0 = 0, czbbdyerci = 0;
    std::array<float, 11> bbdy{}, bbdyjsz{}, bbisndl{}, bbisnuixwtime{}, bbisndlgltime{};
    std::array<float, 10> bbisnccdl{}, bbisnuixwcctime{}, bbisndlglcctime{};
    std::array<sheets::CellValue, 7> jcbbdy, jcbbxxdy, jcbbisndl, jcbbxxisndl;

    // The two result grids as displayed: ratio error (MSFlexGrid2) and phase (MSFlexGrid1).
    std::array<std::array<std::string, 7>, 5> ratio_grid, phase_grid;

    // Excitation curve (points 0 to uin), user points and error curves.
    int uin = 0;
    std::vector<float> exc_urms, exc_irms, exc_ipeak, exc_remanence, exc_inductance;
    std::array<float, 10> user_amps{}, user_volts{};
    int ww2 = -1, ww5 = -1;  // last index of each error curve
    std::vector<float> curve10_m, curve10_zl, curve5_m, curve5_zl;
    std::array<float, 8> user10_m{}, user10_zl{}, user5_m{}, user5_zl{};
};

// Writes the data sheet in its fixed order; after the raw data and the label of row 61 it calls
// `after_raw_data` (the build's progress step there). A curve index beyond its array (uin above
// 34, ww2 or ww5 above 105, or past the values given) raises run-time error 9 before anything
// of the curves is written.
void fill_ct_data_sheet(const CtDataSheetValues& values, sheets::Worksheet& sheet,
                        const std::function<void()>& after_raw_data = {});

// The pattern of a curve or user-point voltage: two decimals above 10000, three above 1000,
// four otherwise.
const char* voltage_pattern(float volts);

}  // namespace reports
