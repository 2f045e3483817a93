// A start-up over a settings file that holds every test-item, temperature and lower-limit
// burden entry: each comes back through its control's own handling, and the file keeps its
// bytes, as every value written back is the one it holds.

#include <string>

#include "tests/support/program/program_harness.h"

namespace settings_test {

namespace {

using FullRestoreTest = test_support::ProgramHarness;

std::string flag_section(const std::string& name, const std::string& value) {
    return "[" + name + "]\r\nflag=" + value + "\r\n";
}

std::string pair(const std::string& name, const std::string& key, const std::string& value) {
    return flag_section(name + "flag", "1") + "[" + name + "]\r\n" + key + "=" + value + "\r\n";
}

TEST_F(FullRestoreTest, EveryEntryComesBackThroughItsHandlerAndTheFileKeepsItsBytes) {
    const struct {
        const char* isn;
        const char* lower_va;
        const char* lower_pf;
    } cases[] = {{"5", "2.5", "0.8"}, {"1", "1", "1.0"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.isn);
        std::string bytes;
        for (const char* item :
             {"Autoflag", "Rctflag", "Excitationflag", "Demagnetizationflag", "Polarityflag",
              "Ratioflag", "ksbbflag", "Reportflag", "RctReportflag", "ExcitationReportflag",
              "PolarityReportflag", "RatioReportflag", "BurdenReportflag", "CoarseratioReportflag",
              "Xiuyflag"}) {
            bytes += flag_section(item, "1");
        }
        bytes += flag_section("Assessflag", "0") + pair("CTipn", "CTipn", "600") +
                 pair("CTisn", "CTisn", c.isn) + pair("CTTmp", "Tmp", "30") +
                 pair("CTRctTmp", "RctTmp", "75") + pair("CTxxfh5A", "xxfh5A", "2.5") +
                 pair("CTxxfhcos5A", "xxfhcos5A", "0.8") + pair("CTxxfh1A", "xxfh1A", "1") +
                 pair("CTxxfhcos1A", "xxfhcos1A", "1.0");
        std::filesystem::remove(ini_path());
        folder.write_file("Autoflag.ini", bytes);

        app::Form1& f = start();

        // Test items: every box, the select-all box, and what their handlers set.
        for (forms::CheckBox* box :
             {&f.Check1, &f.Check2, &f.Check3, &f.Check4, &f.Check5, &f.Check13, &f.Check11}) {
            EXPECT_EQ(box->Value(), 1) << box->Name();
        }
        EXPECT_EQ(f.Check11.Caption(), "全清");
        EXPECT_EQ(f.fast_ratio_pending, 1);
        EXPECT_EQ(f.Check2.Caption(), "快速极性");
        // Temperatures.
        EXPECT_EQ(f.Text30.Text(), "30");
        EXPECT_EQ(f.ct_params[app::ct::ct_temperature], "30");
        EXPECT_EQ(f.Label62.Caption(), "30°C");
        EXPECT_EQ(f.Combo13.Text(), "75");
        EXPECT_EQ(f.Text70.Text(), "");  // nothing measured yet
        EXPECT_EQ(f.Combo7.Text(), c.isn);
        // Class, standard, burden, Tp and Kssc are not kept in the file: their first values.
        EXPECT_EQ(f.ct_params[app::ct::ct_class], "P");
        EXPECT_EQ(f.ct_params[app::ct::standard], "60044-1");
        EXPECT_EQ(f.ct_params[app::ct::rated_va], "5");
        EXPECT_EQ(f.ct_params[app::ct::tp_ms], "20");
        EXPECT_EQ(f.ct_params[app::ct::rated_kssc], "3");
        EXPECT_FALSE(f.Combo14[0].Enabled());
        EXPECT_EQ(f.Check9.Value(), 0);
        EXPECT_EQ(folder.read_file("Autoflag.ini"), bytes);

        // The metering class brings back the lower limit of the current shown and the rounding.
        f.SSTab1.set_Tab(0);
        ASSERT_TRUE(f.Combo10.user_select(2));
        EXPECT_EQ(f.Combo14[0].Text(), c.lower_va);
        EXPECT_EQ(f.Combo14[1].Text(), c.lower_pf);
        EXPECT_EQ(f.lower_burden_va, std::stof(c.lower_va));
        EXPECT_EQ(f.lower_burden_pf, std::stof(c.lower_pf));
        EXPECT_TRUE(f.Combo14[0].Enabled());
        EXPECT_EQ(f.Check9.Value(), 1);
        EXPECT_TRUE(f.Check9.Enabled());
        EXPECT_EQ(folder.read_file("Autoflag.ini"), bytes);
        shut_down();
    }
}

}  // namespace
}  // namespace settings_test
