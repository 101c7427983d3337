/*
 * Builds the server's table of remote procedures by passing one registry through every register
 * function in turn.
 */
#include "Handlers.h"

#include "RpcRegistry.h"

RpcRegistry allHandlers() {
    RpcRegistry registry;
    // The list holds plain function pointers, so an entry must have exactly this signature. A
    // register function that is declared but not listed here still compiles, and its procedures
    // are then missing from the registry.
    for (void (*registerHandlers)(RpcRegistry &) : {
             registerKnsSignOnHandlers,         registerKnsTokenHandlers,
             registerRlqBrokerHandlers,         registerQxwuKeyHandlers,
             registerQxamPatientHandlers,       registerQxamLabHandlers,
             registerQxam1ProfileHandlers,      registerQxam1FlowsheetHandlers,
             registerQxam1LockHandlers,         registerQxam1TeamListHandlers,
             registerQxamAppointmentHandlers,   registerQxam2FlowsheetHandlers,
             registerQxam3DemographicsHandlers, registerQxamsetClinicHandlers,
             registerQxwlexLexiconHandlers,     registerQxwgvxLexiconHandlers,
             registerQxamSignatureHandlers,     registerDqnNoteHandlers,
             registerQxwtppCosignerHandlers,    registerQxam2ReminderHandlers,
             registerQxamConsultHandlers,       registerQxamOrderHandlers,
             registerQxam3ComplicationHandlers, registerQxam1PastEntryHandlers,
             registerQxam2WorkloadHandlers,     registerQxam1VisitHandlers,
             registerQxamxEncounterHandlers,    registerQxwgvxServiceConnectionHandlers,
             registerQxamlexHintHandlers,       registerQxamnoteUnfiledHandlers,
             registerQxamdoseProtocolHandlers,
         })
        registerHandlers(registry);
    // Handed over by value, so the caller owns the finished registry and a second call would build
    // another one.
    return registry;
}
