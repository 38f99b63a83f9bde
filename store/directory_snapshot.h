// One complete read of the directory file: the table, the file's stamp when
// the read began, and the search index of its key columns. Shared, never
// changed: a cursor keeps the snapshot it was opened on for as long as it
// needs, whatever newer read has replaced it since.
#pragma once

#include <QFuture>
#include <memory>
#include <optional>
#include <string>

#include "store/directory_table.h"
#include "store/key_column.h"
#include "store/reading/read_directory.h"
#include "store/search_index.h"

namespace store {

enum class IndexBuild {
  Now,        // before Load returns
  Alongside,  // on a pool thread; the first lookup waits for it
};

class DirectorySnapshot {
 public:
  // Reads the file (blocking). Throws StoreError. `stamp` is the file's
  // stamp as it was when the read was decided on (taken now when absent): a
  // change after it shows as a change at the next look, and the file is
  // read once more. The index is built for `keys`.
  static std::shared_ptr<const DirectorySnapshot> Load(
      const reading::ReadRequest& request, const KeyColumns& keys, IndexBuild build,
      std::optional<reading::FileStamp> stamp = {});

  const std::string& FilePath() const { return filePath_; }
  const reading::FileStamp& Stamp() const { return stamp_; }
  const DirectoryTable& Table() const { return *table_; }
  // The table alone, for what refers to its texts beyond the snapshot.
  const std::shared_ptr<const DirectoryTable>& SharedTable() const { return table_; }
  // Waits for the index while it is still being built. Throws StoreError
  // when building it failed (out of memory).
  const SearchIndex& Index() const;

  DirectorySnapshot(std::string filePath, reading::FileStamp stamp,
                    std::shared_ptr<const DirectoryTable> table,
                    QFuture<std::shared_ptr<const SearchIndex>> index);

 private:
  std::string filePath_;
  reading::FileStamp stamp_;
  std::shared_ptr<const DirectoryTable> table_;
  QFuture<std::shared_ptr<const SearchIndex>> index_;
};

// Lets go of a snapshot; when it was the last hold on it, the memory is
// given back on another thread (a million rows take some milliseconds to
// free, too long for the UI thread).
void ReleaseSnapshot(std::shared_ptr<const DirectorySnapshot>& snapshot);

}  // namespace store
