// The clinic workload calls of the "Utilities" page, each read by its answer's reader. The clinic
// is sent as the first ";"-piece of its key.
#pragma once

#include "ClinicWorkload.h"

#include <QStringList>

#include <optional>

std::optional<TClinicPercentInGoal> FetchClinicPercentInGoal(const QString &days, const QString &clinicKey);
QStringList FetchClinicLoad(const QString &clinicKey);
QStringList FetchLostToFollowUp(const QString &days, const QString &clinicKey);
