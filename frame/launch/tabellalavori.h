#pragma once

#include <QString>
#include <array>

// The seventeen job names that the menu asks for, each with the job form that
// opens it. The DDT import is asked for as "frmCarDdt" but its form is
// frmCaricDDT; "frmCaricDDT" is not a job name.
struct LavoroMenu {
    const char* nomeLavoro;
    const char* nomeForm;
};

inline constexpr std::array<LavoroMenu, 17> TabellaLavori{{
    {"frmCancDdt", "frmCancDdt"},
    {"frmCancFat", "frmCancFat"},
    {"frmUnLockDdt", "frmUnLockDdt"},
    {"frmCarDdt", "frmCaricDDT"},
    {"frmUnLockFat", "frmUnLockFat"},
    {"frmTrasfFat", "frmTrasfFat"},
    {"frmScarDDt", "frmScarDdt"},
    {"frmScaMoFat", "frmScaMoFat"},
    {"frmScaMoFaTeamS", "frmScaMoFaTeamS"},
    {"frmScaMoFaPragma", "frmScaMoFaPragma"},
    {"frmScaMoFaZucchetti", "frmScaMoFaZucchetti"},
    {"frmScaMoFaZucc_2016", "frmScaMoFaZucc_2016"},
    {"frmScaMoFaPass", "frmScaMoFaPass"},
    {"frmUnLockTra", "frmUnLockTra"},
    {"frmRicalcPrezDdtFat", "FrmRicalcPrezDdtFat"},
    {"frmScAnTenVen", "frmScAnTenVen"},
    {"frmCancFatPass", "frmCancFatPass"},
}};

// The form of a job name (blanks around it ignored, case ignored); empty when
// the name is not a job name.
inline QString FormDelLavoro(const QString& nomeLavoro)
{
    const QString nome = nomeLavoro.trimmed();
    for (const LavoroMenu& l : TabellaLavori)
        if (nome.compare(QLatin1String(l.nomeLavoro), Qt::CaseInsensitive) == 0) return QString::fromLatin1(l.nomeForm);
    return QString();
}
