// The broker's side of a clinical context manager: taking the user over from the current context,
// and handing the user who signed on here back to it.
#include "Trpcb.h"

#include <stdexcept>

namespace {

const QString LogonItem = QStringLiteral("user.id.logon.tarsalogon");
const QString TokenItem = QStringLiteral("user.id.logon.tarsatoken");
const QString NameItem = QStringLiteral("user.id.logon.tarsaname");
const QString KpidItem = QStringLiteral("user.id.logon.kpid");
const QString CommonNameItem = QStringLiteral("user.co.name");

// What the server said about the context manager, once per process: every broker of the program
// hands the same user to the same context.
struct CcowSessionValues {
    QString token;
    QString logonId;
    QString vaultFirst;
    QString vaultSecond;
};

CcowSessionValues &ccowValues() {
    static CcowSessionValues values;
    return values;
}

// A missing item and an item with an empty value both give an empty string, and the callers treat
// the two alike; of several items with one name the first wins.
QString itemValue(const TContextItemCollection &items, const QString &name) {
    for (const TContextItem &item : items)
        if (item.Name == name)
            return item.Value;
    return {};
}

bool proposedDiffers(const TContextItemCollection &items, const QString &name, const QString &current) {
    return itemValue(items, name) != current;
}

} // namespace

QString TRPCBroker::CCOWtoken() {
    return ccowValues().token;
}

// An empty token makes the next publishUserToContextor() ask the server again and replace all four
// values together.
void TRPCBroker::ForgetCCOWtoken() {
    ccowValues().token.clear();
}

// Besides returning the token, this stores the context's logon, name and kpid values, the baseline
// that IsUserContextPending() later compares proposals with.
QString TRPCBroker::GetCCOWtoken(IContextor &contextor) {
    const TContextItemCollection context = contextor.CurrentContext();
    const QString token = itemValue(context, TokenItem);
    if (!token.isEmpty())
        FWasUserDefined = true;
    CCOWLogonIDName = LogonItem;
    CCOWLogonIDValue = itemValue(context, LogonItem);
    CCOWLogonName = NameItem;
    CCOWLogonNameValue = itemValue(context, NameItem);
    CCOWLogonKpid = KpidItem;
    CCOWLogonKpidValue = itemValue(context, KpidItem);
    return token;
}

// Not a pure question: finding a user also sets FWasUserDefined, without which
// IsUserContextPending() answers false.
bool TRPCBroker::IsUserCleared() {
    if (!FContextor || itemValue(FContextor->CurrentContext(), LogonItem).isEmpty())
        return true;
    FWasUserDefined = true;
    return false;
}

bool TRPCBroker::IsUserContextPending(const TContextItemCollection &aContextItemCollection) const {
    if (!FWasUserDefined)
        return false;
    // An item left out of the proposal reads as empty, so with a remembered kpid of "42" a
    // proposal without that item counts as a change.
    return proposedDiffers(aContextItemCollection, LogonItem, CCOWLogonIDValue) ||
           proposedDiffers(aContextItemCollection, NameItem, CCOWLogonNameValue) ||
           proposedDiffers(aContextItemCollection, KpidItem, CCOWLogonKpidValue) ||
           proposedDiffers(aContextItemCollection, CommonNameItem, FUser.Name);
}

void TRPCBroker::publishUserToContextor() {
    CcowSessionValues &values = ccowValues();
    // While a token is held, no server call is made and later brokers reuse the stored values.
    // value() yields an empty string past the end of a short answer. After a broker error the
    // token remains empty, so the next connect asks again.
    if (values.token.isEmpty()) {
        try {
            const QStringList token = sessionCall(QStringLiteral("KNS GET CCOW TOKEN"));
            const QStringList vault = sessionCall(QStringLiteral("KNS CCOW VAULT PARAM"));
            values = {token.value(0), token.value(1), vault.value(0), vault.value(1)};
        } catch (const EBrokerError &) {
            // A server without a context vault leaves the context alone.
            values = {};
        }
    }
    if (values.token.isEmpty())
        return;
    try {
        FContextor->Run(QStringLiteral("BrokerLoginModule#"), values.vaultFirst + values.vaultSecond,
                        QStringLiteral("*"), true);
        FContextor->StartContextChange();
        FContextor->EndContextChange(true, {{LogonItem, values.logonId},
                                            {TokenItem, values.token},
                                            {NameItem, FUser.Name},
                                            {KpidItem, FUser.Kpid},
                                            {CommonNameItem, FUser.Name}});
    } catch (const std::exception &) {
        if (FSignOn)
            FSignOn->ShowMessage(QStringLiteral("Problem with Contextor.Run"));
        return;
    }
    // Reached only when the context change raised no exception: the remembered values now describe
    // the user just handed over, so a proposal naming that same user is not seen as a change.
    CCOWLogonIDName = LogonItem;
    CCOWLogonIDValue = values.logonId;
    CCOWLogonName = NameItem;
    CCOWLogonNameValue = FUser.Name;
    CCOWLogonKpid = KpidItem;
    CCOWLogonKpidValue = FUser.Kpid;
    FWasUserDefined = !FUser.Name.isEmpty();
}
