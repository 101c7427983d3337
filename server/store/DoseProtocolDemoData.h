// The demonstration clinics' dosing protocols: the main clinic keeps a reviewed protocol of its
// own, the north clinic none, so that its visits are advised from the tool's built-in one.
#pragma once

class Store;

// Fills a store that already holds the demo clinics; the review is dated back from today.
void addDoseProtocolDemoData(Store &store);
