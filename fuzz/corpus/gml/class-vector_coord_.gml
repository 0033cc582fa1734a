graph [
  directed 0
  name "vector<coord>"
  node [
    id 0
    p "((0,0,0), (1,1,1))"
  ]
  node [
    id 1
  ]
  node [
    id 2
  ]
  node [
    id 3
  ]
  edge [
    source 0
    target 1
    p "((2,2,2))"
  ]
  edge [
    source 1
    target 2
  ]
  edge [
    source 3
    target 0
  ]
]
