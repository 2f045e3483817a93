// Form1: the end of an event that an error no handler caught has cut short.

#include <string>

#include "app/form1.h"
#include "forms/error_regime.h"
#include "platform/runtime.h"
#include "testctl/output_word.h"

namespace app {

using forms::skip_on_error;

void Form1::stop_after_uncaught_error(const platform::UncaughtError& error) {
    const auto stop = [&] {
        try {
            run_stop_order(zlink::StopOrder::Error);
        } catch (const vb::RuntimeError&) {
            // The stop failed half-way: nothing may stay counted as running.
            clear_running_flags();
        }
        // Should the stop have failed before it reached an open polarity pulse, the pulse is
        // ended here; after a whole stop there is none left and this does nothing.
        skip_on_error([&] { end_polarity_step(); });
        // The failed handler may have switched the output on before it marked a test as
        // running, where no stop reaches it: the output ends switched off whatever the stop did.
        skip_on_error([&] { write_output_word(testctl::OUTPUT_WORD_IDLE); });
    };
    const std::string which =
        error.number != 0 ? "错误码 " + std::to_string(error.number) : error.what;
    end_test_for_error(error.number, stop, "程序出现异常！" + which + "。");
}

}  // namespace app
