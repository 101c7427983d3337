// The demonstration clinic's service connection: Margaret Brennan, a Navy nurse in Vietnam, has
// rated disabilities and four questions that apply to her visits; the other patients have none.
#pragma once

class Store;

// Fills a store that already holds the demo patients.
void addServiceConnectionDemoData(Store &store);
