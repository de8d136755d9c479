-- The demo assessee that scripts/demo.sh stores in Assessee.mdb after the
-- update utility has run. An individual (Status 0) and a woman (Sex 1);
-- every name part the return reads holds a text, none is Null.
INSERT INTO AssesseeInfo (AssesseeNo, Assessee_Name, FirstName, MiddleName, LastName,
    Father_Name, Office_Name, Address1, Address2, City, District, State, Pin,
    ResAddress1, ResCity, ResPIN, Ward, PAN, Status, Sex, Residential_Status, Date_of_Birth)
VALUES (1, 'Asha Rao', 'Asha', '', 'Rao',
    'Mohan Rao', 'Rao Textiles', '12, Residency Road', 'Richmond Town', 'Bengaluru',
    'Bengaluru Urban', 'Karnataka', '560025',
    '4, Palace Cross Road', 'Bengaluru', '560020', 'Ward 5(2), Bengaluru', 'ABCPR1234K',
    0, 1, 0, '12/04/1961');
INSERT INTO Bank (AssesseeNo, Bank_Name, Account_Type, Account_Number, IFSCCode)
VALUES (1, 'State Bank of India, Residency Road', 'Savings', '10012345678', 'SBIN0040011');
