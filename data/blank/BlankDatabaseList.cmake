# The databases of a blank installation: the file name in the database folder,
# "|", and the script beside this file that lays it out. The order is the
# order in which a blank installation is created and listed.
set(LEVORA_BLANK_DATABASES
  "LVWTax.mdb|lvwtax.sql"
  "Assessee.mdb|assessee.sql"
  "LVIT.mdb|lvit.sql"
  "LVForms.mdb|lvforms.sql"
  "LVAdmin.mdb|lvadmin.sql"
  "LVFBT.mdb|lvfbt.sql"
  "Fiscal Workbench.mdb|fiscal_workbench.sql"
  "Return Composer.mdb|return_composer.sql")
