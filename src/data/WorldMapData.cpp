/*
 * Copies the four columns of one chapter row into a record, unchanged and without range checks.
 */
#include "data/WorldMapData.h"

#include "data/RowReader.h"

WorldMapData WorldMapData::FromRow(const RowReader& r) {
    WorldMapData d;
    d.index = r.Int("index");
    d.endmap = r.Int("endmap");
    d.chapterName = r.Text("chaptername");
    d.chapterName_eng = r.Text("Eng_chaptername");
    return d;
}
