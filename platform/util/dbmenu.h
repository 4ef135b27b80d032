#pragma once

// The menu database of a server installation, as statements on the company
// database name it: on SQL Server the database "Velmenu" (Velmenu.dbo.Comuni);
// on PostgreSQL, which does not query across databases, the schema of that name
// (folded to "velmenu") in the company database, where the project's schema
// code puts the menu tables. On SQLite the menu file is attached under it.
inline constexpr const char NomeDbMenu[] = "Velmenu";
