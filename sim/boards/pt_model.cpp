#include "sim/boards/pt_model.h"

namespace sim {

double PtModel::secondary_voltage(double primary_volts) const {
    if (!(ratio > 0.0)) return 0.0;
    return wiring_sign(wiring) * primary_volts / ratio;
}

double PtModel::primary_voltage(double secondary_volts) const {
    return wiring_sign(wiring) * secondary_volts * ratio;
}

}  // namespace sim
