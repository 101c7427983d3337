// The demonstration clinic's visit services: the laboratory's orderable items that the clinics'
// parameters name, and pending consults (one patient with one, another with two).
#pragma once

class Store;

// Fills a store that already holds the demo patients; dates are counted back from today.
void addVisitServicesDemoData(Store &store);
