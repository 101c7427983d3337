// Every remote procedure the server answers, one register function per handler file (named by
// namespace and subject). A new file adds its function here and to the list in allHandlers().
#pragma once

// Declares the register functions that fill a registry with procedures, and the one function that
// runs them all and returns the result. A register function returns nothing; its effect is what it
// adds to the registry passed in by reference. The forward declaration is enough for these
// signatures, which keeps this header light for the handler files that include it.
class RpcRegistry;

void registerKnsSignOnHandlers(RpcRegistry &registry);
void registerKnsTokenHandlers(RpcRegistry &registry);
void registerRlqBrokerHandlers(RpcRegistry &registry);
void registerQxwuKeyHandlers(RpcRegistry &registry);
void registerQxamSignatureHandlers(RpcRegistry &registry);
void registerDqnNoteHandlers(RpcRegistry &registry);
void registerQxwtppCosignerHandlers(RpcRegistry &registry);
void registerQxamPatientHandlers(RpcRegistry &registry);
void registerQxamLabHandlers(RpcRegistry &registry);
void registerQxam1ProfileHandlers(RpcRegistry &registry);
void registerQxam1FlowsheetHandlers(RpcRegistry &registry);
void registerQxam1PastEntryHandlers(RpcRegistry &registry);
void registerQxam1LockHandlers(RpcRegistry &registry);
void registerQxam1TeamListHandlers(RpcRegistry &registry);
void registerQxamAppointmentHandlers(RpcRegistry &registry);
void registerQxam2FlowsheetHandlers(RpcRegistry &registry);
void registerQxam2WorkloadHandlers(RpcRegistry &registry);
void registerQxam3DemographicsHandlers(RpcRegistry &registry);
void registerQxamsetClinicHandlers(RpcRegistry &registry);
void registerQxwlexLexiconHandlers(RpcRegistry &registry);
void registerQxwgvxLexiconHandlers(RpcRegistry &registry);
void registerQxamlexHintHandlers(RpcRegistry &registry);
void registerQxamnoteUnfiledHandlers(RpcRegistry &registry);
void registerQxamdoseProtocolHandlers(RpcRegistry &registry);
void registerQxam2ReminderHandlers(RpcRegistry &registry);
void registerQxamConsultHandlers(RpcRegistry &registry);
void registerQxamOrderHandlers(RpcRegistry &registry);
void registerQxam3ComplicationHandlers(RpcRegistry &registry);
void registerQxam1VisitHandlers(RpcRegistry &registry);
void registerQxamxEncounterHandlers(RpcRegistry &registry);
void registerQxwgvxServiceConnectionHandlers(RpcRegistry &registry);

// The registry comes back by value, so code that calls this needs the full type from
// RpcRegistry.h, not just the declaration above. The call starts from an empty registry and shares
// nothing with earlier ones.
RpcRegistry allHandlers();
