// Demo patients who give the clinic workload queries something to find: patients in and out of
// goal at their last visit, draws booked over the coming weeks, patients the clinic has not seen
// for two months, and a discharged patient none of the queries may count. Invented, like the rest.
#pragma once

#include "PatientDemoData.h"

class Store;

// Needs the demo clinics; dates are counted back and forward from today.
void addWorkloadDemoData(Store &store);
QList<DemoPatient> workloadDemoPatients();
