// node read_table.mjs FILE TABLE [PASSWORD]: the table's rows as npm
// mdb-reader reads them, one line each, the cells joined by "|" (NULL as
// "<null>"). Exits 1 with its error when it cannot read the file.
import MDBReader from "mdb-reader";
import { readFileSync } from "node:fs";

const [file, table, password] = process.argv.slice(2);
try {
  const reader = new MDBReader(readFileSync(file), password === undefined ? {} : { password });
  for (const row of reader.getTable(table).getData()) {
    console.log(Object.values(row).map((v) => (v === null ? "<null>" : String(v))).join("|"));
  }
} catch (error) {
  console.error(`mdb-reader: ${error.message}`);
  process.exit(1);
}
