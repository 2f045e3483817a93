// Form1: the ratio stage of a CT ratio test on the current board's handler. The stage starts
// after the excitation curve, then every step drives the CT to its level: the board reports a
// regulation sample (block 2), the program corrects the amplitude, the board measures the step
// and reports it done (block 12), and after the plan's last step the evaluation runs.

#include "app/form1.h"
#include "eval/ct_circuit.h"
#include "eval/curve_search.h"
#include "eval/ratio_evaluation.h"
#include "link/link_codes.h"
#include "link/marker.h"
#include "link/ratio_steps.h"
#include "link/reading.h"
#include "platform/runtime.h"
#include "settings/settings_keys.h"
#include "vb/vb.h"

namespace app {

namespace {

using namespace zlink;

// Stores a marker's value at the array's next free index; past the array's end the store is a
// run-time error (subscript) and the count stays.
template <std::size_t N>
void store_sample(std::array<float, N>& values, std::int16_t& count, float word) {
    vb::check_index(count, 0, static_cast<long>(N) - 1);
    values[static_cast<std::size_t>(count)] = sample_value(word);
    ++count;
}

// The EMF the regulation and the step tables take: behind the source's series resistance.
constexpr float kSeriesResistance = 11.0F;

}  // namespace

// Sorts the three regulation readings that come before a step. The marker code names the array and
// the word after it is the value stored there. Each path returns false, so the same word still
// travels on through the later blocks to cur_final_chain, which clears it.
bool Form1::cur_regulation_block() {
    RatioStageState& r = link_state.ratio;
    const float word = link_state.current.value;
    // Marker and array are held by reference, so the loop advances the counts and fills the arrays
    // of link_state.ratio itself; with copies, each sample would be lost on return.
    struct Kind {
        float code;
        SampleMarker& marker;
        std::array<float, 10>& values;
    };
    const Kind kinds[] = {
        {CUR_MARK_REG_CURRENT, r.reg_current, r.bbisnccdl},
        {CUR_MARK_REG_TIME_1, r.reg_time_1, r.bbisnuixwcctime},
        {CUR_MARK_REG_TIME_2, r.reg_time_2, r.bbisndlglcctime},
    };
    for (const Kind& kind : kinds) {
        switch (marker_step(word, kind.code, kind.marker.marker)) {
            case MarkerStep::Code:
                return false;
            case MarkerStep::Value:
                store_sample(kind.values, kind.marker.count, word);
                return false;
            case MarkerStep::None:
                break;
        }
    }
    // Reached only when no marker claimed the word, so a stored sample that happens to equal this
    // code starts no step here.
    if (word == CUR_REGULATION_STEP) regulation_step();
    return false;
}

// Corrects the amplitude for the level being driven, using the newest sample. Errors raised here
// end up in the catch of MSComm4_OnComm, before anything has been sent.
void Form1::regulation_step() {
    RatioStageState& r = link_state.ratio;
    // The count of the second time stands for all three readings, so the current and the first
    // time must have been stored as often before the step code arrives; otherwise their slot n - 1
    // holds an older value.
    const int n = r.reg_time_2.count;
    // Samples count from 0 but levels from 1. After two samples n is 2: the readings come from
    // index 1, the target from bbdy[2], and the result goes to bbdyjsz[2]. With no sample yet, n -
    // 1 is -1 and the check raises.
    vb::check_index(n - 1, 0, 9);
    vb::check_index(n, 0, 10);
    const auto at = static_cast<std::size_t>(n);
    const auto sample = static_cast<std::size_t>(n - 1);
    const float target = r.data.bbdy[at];
    r.regulation_emf = eval::emf_after_drop(kSeriesResistance, r.bbisnccdl[sample], target,
                                            r.bbisnuixwcctime[sample], r.bbisndlglcctime[sample],
                                            link_state.test_freq);
    r.data.bbdyjsz[at] = regulated_amplitude(target, r.regulation_emf);
    // The amplitude sent is a number whatever the samples were.
    const float amplitude = sample_value(r.data.bbdyjsz[at]);
    // The wave board takes the amplitude as a code followed by its value, so these two words must
    // stay adjacent. The settling pause stands before the request to the current board, so that it
    // samples the new level and not the old one.
    const TimedWord words[] = {
        {LINK_GAP_MS, PORT_WAVE, WAVE_SET_AMPLITUDE},
        {LINK_GAP_MS, PORT_WAVE, amplitude},
        {SETTLE_MS, PORT_CUR, CUR_NEXT_SAMPLE},
    };
    send_words(words);
}

// Returns true for a word it used, which ends the chain in cur_final_chain, and false to let the
// next branch try it.
bool Form1::cur_ratio_step_branches() {
    RatioStageState& r = link_state.ratio;
    const float word = link_state.current.value;
    if (word == CUR_RATIO_STEP_DONE) {
        ratio_step_done();
        return true;
    }
    // Marker and count are separate references here because the step current keeps them as two
    // plain fields, while the two times keep them together in one struct.
    struct Kind {
        float code;
        std::int16_t& marker;
        std::int16_t& count;
        std::array<float, eval::RatioStageData::kSamples>& values;
    };
    const Kind kinds[] = {
        {CUR_MARK_STEP_CURRENT, r.bbisndl_marker, r.bbisndl_count, r.data.bbisndl},
        {CUR_MARK_STEP_TIME_1, r.step_time_1.marker, r.step_time_1.count, r.data.bbisnuixwtime},
        {CUR_MARK_STEP_TIME_2, r.step_time_2.marker, r.step_time_2.count, r.data.bbisndlgltime},
    };
    for (const Kind& kind : kinds) {
        switch (marker_step(word, kind.code, kind.marker)) {
            case MarkerStep::Code:
                return true;
            case MarkerStep::Value:
                store_sample(kind.values, kind.count, word);
                return true;
            case MarkerStep::None:
                break;
        }
    }
    return false;
}

// Counts the finished step, then either starts the next one or evaluates. Starting from 0, the
// first done code gives k = 1, and ratio_step_mode decides from k and the two test modes whether
// the plan is complete.
void Form1::ratio_step_done() {
    RatioStageState& r = link_state.ratio;
    ++r.step;
    const int k = r.step;
    if (ratio_step_mode(k, lower_burden_mode, ratio_two_point) == RatioStepMode::Evaluate) {
        // Cleared before the evaluation, so that an error raised in it cannot leave a count from
        // which the next test would carry on.
        r.step = 0;
        evaluate_ratio_test();
        return;
    }
    // The step starts from the target in bbdy; the correction for the measured drop follows in
    // regulation_step.
    const float level = step_level(r.data.bbdy, k);
    const TimedWord words[] = {
        {LINK_GAP_MS, PORT_WAVE, WAVE_SET_AMPLITUDE},
        {LINK_GAP_MS, PORT_WAVE, amplitude_word(level)},
        {SETTLE_MS, PORT_CUR, CUR_MEASURE_RATIO_STEP},
    };
    send_words(words);
}

// Fills the lower burden boxes from the settings for the secondary current selected. The text must
// match exactly: "5.0" counts as neither 5 nor 1 and leaves both boxes alone, as does a setting
// that cannot be read.
void Form1::reload_lower_burden() {
    const std::string isn = Combo7.Text();
    const settings::SettingsPair* va = nullptr;
    const settings::SettingsPair* pf = nullptr;
    if (isn == "5") {
        va = &settings::pairs::lower_va_5a;
        pf = &settings::pairs::lower_pf_5a;
    } else if (isn == "1") {
        va = &settings::pairs::lower_va_1a;
        pf = &settings::pairs::lower_pf_1a;
    } else {
        return;
    }
    std::string value;
    if (settings_file().read_pair(*va, value)) Combo14[0].set_Text(value);
    if (settings_file().read_pair(*pf, value)) Combo14[1].set_Text(value);
}

// Called from cur_curve_end once the curve is in. It relies on the curve arrays, uin_single and
// the winding resistance of the DC stage being set already.
void Form1::ratio_stage_start() {
    if (ct_params[ct::ct_class] == "M") reload_lower_burden();
    // Must be settled before the first step: it decides the second table row below and is read
    // again by ratio_step_done after every step.
    lower_burden_mode = lower_burden_mode_of(ct_params[ct::rated_va], ct_params[ct::rated_pf],
                                             ratio_two_point, lower_burden_va, lower_burden_pf);
    for (forms::Grid* grid : {&MSFlexGrid1, &MSFlexGrid2}) {
        grid->set_TextMatrix(1, 0, vb::Format(ct_params[ct::rated_va], "#0.00"));
        grid->set_TextMatrix(1, 1, vb::Format(Combo4.Text(), "#0.0"));
        if (lower_burden_mode == 1) {
            grid->set_TextMatrix(2, 0, vb::Format(static_cast<double>(lower_burden_va), "#0.00"));
            grid->set_TextMatrix(2, 1, vb::Format(static_cast<double>(lower_burden_pf), "#0.0"));
        } else {
            // Blanks the whole row so that figures of an earlier test with a lower burden do not
            // stay on show.
            for (int col = 0; col <= 6; ++col) grid->set_TextMatrix(2, col, "    ");
        }
    }
    eval::RatioResults& results = ct_results.ratio;
    results.rct_75 =
        eval::rct_at_75(ct_results.rct_measured, vb::Val(ct_params[ct::ct_temperature]));
    const auto number = [&](int member) { return static_cast<float>(vb::Val(ct_params[member])); };
    const float isn = number(ct::rated_isn);
    const float rated_emf = eval::loop_emf(static_cast<float>(results.rct_75), number(ct::rated_va),
                                           isn, isn, number(ct::rated_pf));
    const StartLevels levels =
        ratio_start_levels(rated_emf, vb::Val(ct_params[ct::extension]), exc_urms[0],
                           eval::bbdymaxjs2(exc_urms, exc_ipeak, uin_single, 0.5F));
    RatioStageState& r = link_state.ratio;
    // Set before the start words go out, so that the boards' replies are judged against the new
    // step.
    expect_words_of(Step::ErrorStage);
    // Index 1 is the level the first regulation sample is compared with, index 2 the second, so
    // the extended level is regulated before the rated one.
    r.data.bbdy[1] = levels.extended;
    r.data.bbdy[2] = levels.rated;
    link_gap();
    send_after_pause(1000, PORT_WAVE, WAVE_START_RATIO_STAGE);
    comsend(PORT_CUR, CUR_START_RATIO_STAGE);
    r.stage = 2;
}

}  // namespace app
