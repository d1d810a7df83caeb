#pragma once

// The sets of indexes a station's vendas may have, each made from the one
// before by its change: the chain index, the nozzle alone, the date alone,
// the primary key alone. Every reading plan is tried on each.
struct IndexSet {
    const char *name;
    const char *change;
    bool chainIndex;
};
inline constexpr IndexSet kIndexSets[] = {
    {"chain index", "", true},
    {"nozzle index", "ALTER TABLE vendas DROP KEY ix_vendas_bico, ADD KEY ix_vendas_idbico (idBico)", false},
    {"date index only", "ALTER TABLE vendas DROP KEY ix_vendas_idbico", false},
    {"primary key only", "ALTER TABLE vendas DROP KEY ix_vendas_data", false},
};
