#include "audit_write/lost_fueling_write.h"

#include "audit_write/gap_check.h"
#include "audit_write/lost_fueling_statements.h"
#include "calc/exception.h"
#include "calc/variant.h"
#include "db/connection.h"
#include "db/errors.h"
#include "db/query.h"
#include "db/transaction.h"

namespace {

bool IsLockWaitTimeout(const EZSQLException &error) {
    return error.Kind() == ServerError::LockWaitTimeout;
}

// Runs zqId and returns the id getId yielded: with none, or with 0 or less,
// both inserts would write a sale no other program can tell apart.
std::int64_t TakeNewSaleId(TZQuery &zqId) {
    zqId.Open();
    const bool noId = zqId.Eof() || zqId.FieldCount() == 0 || zqId.Fields(0).IsNull() ||
                      zqId.Fields(0).AsVariant().ToInt64() <= 0;
    const std::int64_t id = noId ? 0 : zqId.Fields(0).AsVariant().ToInt64();
    zqId.Close();
    if (noId) throw Exception("A função getId não devolveu um id para a nova venda. Nada foi gravado.");
    return id;
}

// The write waits this long at most for another session's lock.
void BoundLockWait(TZConnection &connection) {
    TZQuery setting(&connection);
    setting.SQL().SetText(QStringLiteral("SET SESSION innodb_lock_wait_timeout = ") +
                          QString::number(kLockWaitSeconds));
    setting.ExecSQL();
}

// The sale and its item are written together or not at all, and only while
// the gap is still open: the check locks the later sale first, so that two
// writers on one gap take turns and the second finds the first one's sale.
// A lock wait that runs out is told by where it happened: on the later sale
// it is another window writing this gap, on getId's counter it is any other
// connection taking an id. Leaving early rolls the transaction back.
LostFuelingWrite WriteInOneTransaction(TZConnection &connection, const Gap &gap, const LostFuelingPlan &plan,
                                       TZQuery &zqId, TZQuery &zqVendas, TZQuery &zqItens) {
    Transaction transaction(connection);
    try {
        if (std::optional<GapClosed> closed = CheckGapStillOpen(connection, gap, plan))
            return {0, LostFuelingRefusal{closed->message, true}};
    } catch (const EZSQLException &error) {
        if (!IsLockWaitTimeout(error)) throw;
        return {0, LostFuelingRefusal{GapBeingWrittenMessage()}};
    }
    std::int64_t idVenda = 0;
    try {
        idVenda = TakeNewSaleId(zqId);
    } catch (const EZSQLException &error) {
        if (!IsLockWaitTimeout(error)) throw;
        return {0, LostFuelingRefusal{CounterLockedMessage(gap.idVendaPosterior)}};
    }
    zqVendas.ExecSQL();
    zqItens.ExecSQL();
    transaction.Commit();
    return {idVenda, std::nullopt};
}

}  // namespace

LostFuelingWrite WriteLostFueling(TZConnection &connection, const Gap &gap, const LostFuelingPlan &plan,
                                  TZQuery &zqId, TZQuery &zqVendas, TZQuery &zqItens) {
    SetSaleParams(zqVendas, plan);
    SetItemParams(zqItens, plan);
    BoundLockWait(connection);
    return WriteInOneTransaction(connection, gap, plan, zqId, zqVendas, zqItens);
}
